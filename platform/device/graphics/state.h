// What the graphics device's operations share: the drawing state and the clip
// rectangle in screen coordinates. Internal to the device.
#pragma once

#include <cstdint>

#include "platform/device/graphics/operations.h"
#include "platform/device/screen.h"

namespace platform::gfx {

// The rectangle drawing may touch, in screen pixels, both corners inclusive:
// the viewport cut to the screen, or the whole screen with clipping off. Empty
// when right < left or bottom < top.
struct Clip {
  int left, top, right, bottom;
  bool empty() const { return right < left || bottom < top; }
  bool contains(int64_t x, int64_t y) const {
    return x >= left && x <= right && y >= top && y <= bottom;
  }
};

constexpr Clip clip_of(const Viewport& v) {
  Clip c{0, 0, kScreenWidth - 1, kScreenHeight - 1};
  if (!v.clip) return c;
  if (v.left > c.left) c.left = v.left;
  if (v.top > c.top) c.top = v.top;
  if (v.right < c.right) c.right = v.right;
  if (v.bottom < c.bottom) c.bottom = v.bottom;
  return c;
}

// The clip rectangle in viewport coordinates, wide enough for any viewport,
// for tests that drop shapes early by the point the caller gave: its corners,
// its size, and the least radius whose ring's hole (the points nearer than
// √(r² − r)) holds the whole rectangle for every centre inside it, its
// diagonal being the farthest any corner can be.
struct ViewClip {
  int64_t left, top, right, bottom;
  int64_t width, height;  // right − left, bottom − top
  int64_t hole_radius;
};

// The least r ≥ 1 with r(r − 1) > d, for 0 ≤ d < 2⁴⁰.
constexpr int64_t least_ring_beyond(int64_t d) {
  int64_t r = 1;
  for (int64_t step = int64_t{1} << 20; step > 0; step >>= 1)
    if ((r + step) * (r + step - 1) <= d) r += step;
  return r + 1;
}

constexpr ViewClip view_clip_of(const Viewport& v, const Clip& c) {
  ViewClip q{int64_t{c.left} - v.left,
             int64_t{c.top} - v.top,
             int64_t{c.right} - v.left,
             int64_t{c.bottom} - v.top,
             int64_t{c.right} - c.left,
             int64_t{c.bottom} - c.top,
             0};
  // An empty clip rectangle keeps no point: every circle may be dropped.
  if (c.right >= c.left && c.bottom >= c.top)
    q.hole_radius = least_ring_beyond(q.width * q.width + q.height * q.height);
  return q;
}

struct State {
  bool started = false;
  int result = GRAPHICS_OK;
  Viewport viewport{0, 0, kScreenWidth - 1, kScreenHeight - 1, true};
  Clip clip = clip_of(viewport);  // follows the viewport; read by every operation
  ViewClip view_clip = view_clip_of(viewport, clip);  // follows the clip
  uint8_t colour = 15;
  int fill_pattern = FILL_SOLID;
  uint8_t fill_colour = 15;
};

// Inline with a constant-initialised object, so that every operation reads the
// state without a call: a program drawing many shapes a frame asks for it hundreds of times.
inline State& state() {
  static State s;
  return s;
}

// Called whenever the clip or the device's start changes: the circles' inline
// test (circle_drop.h) follows them.
void follow_clip();

inline Clip clip() {
  return state().clip;
}

// A viewport point in screen coordinates, wide enough for any int input.
inline int64_t screen_x(int x) {
  return int64_t{state().viewport.left} + x;
}
inline int64_t screen_y(int y) {
  return int64_t{state().viewport.top} + y;
}

// True when drawing may go ahead; otherwise records that graphics are not started.
inline bool ready() {
  if (state().started) return true;
  state().result = GRAPHICS_NOT_STARTED;
  return false;
}

// The fill colour that bar, pieslice and floodfill paint with.
inline uint8_t fill_colour() {
  return state().fill_pattern == FILL_EMPTY ? 0 : state().fill_colour;
}

// Plots one screen pixel if it lies inside the clip rectangle.
inline void plot(const Clip& c, int64_t x, int64_t y, uint8_t colour) {
  if (c.contains(x, y)) screen().set(static_cast<int>(x), static_cast<int>(y), colour);
}

// A horizontal run x0..x1 (any order) on row y, cut to the clip rectangle.
void span(const Clip& c, int64_t y, int64_t x0, int64_t x1, uint8_t colour);
// A vertical run y0..y1 (any order) in column x, cut to the clip rectangle.
void column(const Clip& c, int64_t x, int64_t y0, int64_t y1, uint8_t colour);

}  // namespace platform::gfx
