// The graphics device's operations: a 640 × 480, 16-colour screen with a
// clipping viewport, solid fills, lines, circles, discs, flood fill, an 8 × 8
// text font, the two-level palette and screen images saved and put back by copy
// or by exclusive or. Coordinates are relative to the viewport and clipped to
// it; no input of any value writes outside the screen or outside an image block.
// Drawing before the device is started does nothing and is reported by the
// next result.
#pragma once

#include <cstdint>
#include <string>

#include "platform/device/graphics/circle_drop.h"

// initgraph: the driver to ask for, and what it reports back.
constexpr int GRAPHICS_DETECT = 0;
constexpr int GRAPHICS_VGA = 9;
constexpr int GRAPHICS_VGA_HIGH = 2;  // 640 × 480, 16 colours

// graphresult codes.
constexpr int GRAPHICS_OK = 0;
constexpr int GRAPHICS_NOT_STARTED = -1;
constexpr int GRAPHICS_NO_HOST = -2;

// setfillstyle patterns.
constexpr int FILL_EMPTY = 0;
constexpr int FILL_SOLID = 1;

// putimage operations.
constexpr int PUT_COPY = 0;
constexpr int PUT_XOR = 1;

void setviewport(int left, int top, int right, int bottom, int clip);
void setcolor(int colour);
int getcolor();
void setfillstyle(int pattern, int colour);

void bar(int left, int top, int right, int bottom);
void rectangle(int left, int top, int right, int bottom);
void line(int x1, int y1, int x2, int y2);
// circle(x, y, radius): inline, in circle_drop.h.
void pieslice(int x, int y, int start_angle, int end_angle, int radius);
void floodfill(int x, int y, int border);
void putpixel(int x, int y, int colour);
unsigned getpixel(int x, int y);
void outtextxy(int x, int y, const char* text);

void setrgbpalette(int colour, int red, int green, int blue);
void setpalette(int index, int colour);

// Byte size of an image block for the rectangle: a small header then one byte
// per pixel; 0 when that does not fit an unsigned 16-bit count.
uint16_t imagesize(int left, int top, int right, int bottom);
void getimage(int left, int top, int right, int bottom, void* block);
void putimage(int left, int top, const void* block, int op);

namespace platform {

// Every part of the device to its power-on state (not started).
void graphics_power_on();

// Start-up as the machine drives it: started afresh (a started device starts
// again, the screen cleared), stopped, or failed with a one-line reason.
void graphics_start();
void graphics_stop();
bool graphics_started();
void graphics_fail(int code, const std::string& reason);
// The result of the last start-up or drawing call, then cleared.
int graphics_take_result();
const char* graphics_error_text(int code);

struct Viewport {
  int left, top, right, bottom;
  bool clip;
};
Viewport current_viewport();

}  // namespace platform
