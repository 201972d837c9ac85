// The machine's observers: where they stand, and each front of the program's
// animation noted as it reaches them, worked out once here from the fronts the
// program reports every frame. Hosts see the result (Observers) and show it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host.h"

namespace platform {

// Where observers may stand, the program's drawing panel (ProgramFacts): set
// at boot, before settings and scripts are read. Until then, the whole screen.
void set_observer_area(ScreenPoint top_left, ScreenPoint bottom_right);
bool inside_observer_area(int16_t x, int16_t y);
// Its corners, inclusive: where a host may offer to place one.
void observer_area(ScreenPoint& top_left, ScreenPoint& bottom_right);
// "the drawing panel (24,124)-(616,456)", for messages.
std::string observer_area_words();

// "X,Y" or "X,Y;X,Y" (blanks around each number allowed): one or two points
// inside the area; false for anything else.
bool observer_points(const std::string& text, std::vector<ScreenPoint>& points);

void observers_power_on();
// A placement or a removal (InputEvent observer, observers_off), from the
// panel, a script or the setting. A point outside the area is ignored.
void observers_place(int16_t x, int16_t y);
void observers_remove();

// The program's side (api/fronts.h): an animation begins, and a frame of it is
// drawn at the machine's time now_ns, with its source and fronts in the pixels
// of a viewport whose top left corner is the screen's pixel origin.
struct DrawnFront {
  int16_t x, r;  // the centre's x, on the source's axis, and the radius
};
void observers_animation_begins();
void observers_frame(ScreenPoint origin, int16_t source_x, int16_t axis_y, const DrawnFront* fronts,
                     int16_t count, uint64_t now_ns);

const Observers& observers();

}  // namespace platform
