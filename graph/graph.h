// Graphics start-up, the palette, the framed panel and the emblem, and general
// helpers for drawing programs: text length, a tone, angles, distances,
// rotation, and whole buffers loaded from and saved to files.
#pragma once

// Starts the graphics device in its detected mode; on failure says why on the
// console, waits for a key and ends the program with status 1.
void grafica();

// The standard palette: index j shows the j-th colour of the table, 0 black to
// 15 silver.
void grafica_palette();
// The standard palette (0, 0) or a ramp between the two named colours: (0, 4)
// grey, (6, 8) red to green, (6, 10) red to blue, (8, 10) green to blue. Any
// other pair changes nothing.
void grafica_palette(int iniz, int fin);

// A black field in a frame of three rings, grey, light grey and white from the
// outside in. Leaves the colour 4 and the fill solid 0.
void barra(int x1, int y1, int x2, int y2);
// The emblem in the 25 × 25 square to the lower left of (x, y); (0, 0) stands
// for the screen's bottom-right corner (640, 450). Leaves the colour 8 and the
// fill solid 7.
void sigillo(int x, int y);

int lung_string(const char* string);  // bytes before the terminating zero
void beep();                          // 1000 Hz for 100 ms

double grad_rad(double gradi);
double rad_grad(double radianti);
float distanza(float x1, float y1, float x2, float y2);
double distanza_3D(double x1, double y1, double h1, double x2, double y2, double h2);
// (x, y) turned about (x0, y0) by angle degrees, clockwise on the screen; x1 and
// y1 may be the variables that supplied x and y.
void rotax(double x, double y, double x0, double y0, double angle, double& x1, double& y1);

// Whole buffers to and from files, in binary. 0 done, 1 the file could not be
// opened (and, for save_file, not every byte was written): then the old file
// is left as it was. A file shorter than the buffer loads what it holds and
// leaves the rest of the buffer untouched.
int load_file(const char* FileName, void* Buffer, int LungBuffer);
int save_file(const char* FileName, const void* Buffer, int LungBuffer);
