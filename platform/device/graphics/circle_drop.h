// The first test of a circle, inlined where it is drawn: a circle whose centre
// lies in the clip rectangle and whose ring's hole holds the whole rectangle
// touches no pixel, and is dropped with three compares and no call. A program
// that keeps hundreds of fronts grown past the viewport pays only that for
// each; every other circle goes on to the device.
#pragma once

#include <cstdint>

namespace platform::gfx {

// The clip rectangle in viewport coordinates as the test reads it: its top
// left corner, its size (right − left, bottom − top) and the least radius whose
// ring's hole holds it for every centre inside. The default drops nothing, as
// for a device not started.
struct CircleDrop {
  int64_t left = 0, top = 0, width = 0, height = 0;
  int64_t hole_radius = INT64_MAX;
};

// Follows the viewport and the device's start and stop (graphics/state.cpp).
inline CircleDrop circle_drop;

inline bool drops_circle(int x, int y, int radius) {
  const CircleDrop& d = circle_drop;
  return static_cast<uint64_t>(x - d.left) <= static_cast<uint64_t>(d.width) &&
         static_cast<uint64_t>(y - d.top) <= static_cast<uint64_t>(d.height) &&
         radius >= d.hole_radius;
}

// The circle the test did not drop, drawn or dropped by the device's full tests.
void draw_circle(int x, int y, int radius);

}  // namespace platform::gfx

inline void circle(int x, int y, int radius) {
  if (platform::gfx::drops_circle(x, y, radius)) return;
  platform::gfx::draw_circle(x, y, radius);
}
