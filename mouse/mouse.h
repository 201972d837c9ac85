// Polling access to the mouse driver: reset, the pointer shown and hidden, its
// position and limits, and the state of the left and right buttons. Nothing is
// kept here: every call goes to the driver at once. Buttons: 0 left, 1 right.
// Status word: bit 0 left, bit 1 right, bit 2 middle.
#pragma once

#include <cstdint>

void mousereset();     // resets the driver's state: pointer hidden
int16_t mouseinit();   // resets driver and mouse; 1 when a driver answers
void mostramouse();    // one step towards showing the pointer (shown at 0)
void nascondimouse();  // one step away from it
void coordmouse(int16_t& x, int16_t& y);
void mouseimpostaposizione(int16_t x, int16_t y);
void mouseottinfoppremuto(int16_t& stato, int16_t& conteggio, int16_t pulsante);
void mouseottinfoprilasciato(int16_t& stato, int16_t& conteggio, int16_t pulsante);
void mouseimpostafinestra(int16_t minx, int16_t miny, int16_t maxx, int16_t maxy);

// Held down now, and the only button down.
int16_t mousespremuto();
int16_t mousedpremuto();
int16_t mousepremuto();  // either of the two
// Released since the last such query, and no button down now.
int16_t mousesrilasciato();
int16_t mousedrilasciato();

// 1 when the pointer lies in (x, y)–(x1, y1), edges included.
int16_t getmouse(int16_t x, int16_t y, int16_t x1, int16_t y1);
