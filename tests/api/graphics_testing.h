// What the graphics device tests share: the screen read as sets of points and
// plain reference rasterisers to compare the device's clipped shapes with.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <set>
#include <utility>

#include "platform/api/graphics.h"
#include "platform/device/screen.h"

namespace graphics_testing {

using Point = std::pair<int, int>;  // screen x, y
using Points = std::set<Point>;

// The screen's pixels of one colour.
inline Points painted(uint8_t colour) {
  Points p;
  for (int y = 0; y < platform::kScreenHeight; ++y)
    for (int x = 0; x < platform::kScreenWidth; ++x)
      if (platform::screen().pixel(x, y) == colour) p.emplace(x, y);
  return p;
}

inline Points box(int left, int top, int right, int bottom) {
  Points p;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) p.emplace(x, y);
  return p;
}

// The points of p inside a screen rectangle.
inline Points within(const Points& p, int left, int top, int right, int bottom) {
  Points out;
  for (const Point& q : p)
    if (q.first >= left && q.first <= right && q.second >= top && q.second <= bottom) out.insert(q);
  return out;
}

inline void clear_screen(int colour = 0) {
  setviewport(0, 0, 639, 479, 1);
  setfillstyle(FILL_SOLID, colour);
  bar(0, 0, 639, 479);
}

// The textbook incremental Bresenham line, both ends, in screen coordinates.
template <typename Plot>
void reference_line(int64_t x1, int64_t y1, int64_t x2, int64_t y2, Plot plot) {
  const int64_t dx = std::llabs(x2 - x1), dy = std::llabs(y2 - y1);
  const int64_t sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? 1 : -1;
  if (dx >= dy) {
    int64_t d = 2 * dy - dx, y = y1;
    for (int64_t i = 0, x = x1; i <= dx; ++i, x += sx) {
      plot(x, y);
      if (d > 0) y += sy, d -= 2 * dx;
      d += 2 * dy;
    }
  } else {
    int64_t d = 2 * dx - dy, x = x1;
    for (int64_t i = 0, y = y1; i <= dy; ++i, y += sy) {
      plot(x, y);
      if (d > 0) x += sx, d -= 2 * dy;
      d += 2 * dx;
    }
  }
}

// The textbook midpoint circle, mirrored into eight octants.
template <typename Plot>
void reference_circle(int64_t cx, int64_t cy, int64_t r, Plot plot) {
  int64_t x = 0, y = r, d = 1 - r;
  while (x <= y) {
    for (int64_t sx : {-1, 1})
      for (int64_t sy : {-1, 1}) {
        plot(cx + sx * x, cy + sy * y);
        plot(cx + sx * y, cy + sy * x);
      }
    if (d < 0) {
      d += 2 * x + 3;
    } else {
      d += 2 * (x - y) + 5;
      --y;
    }
    ++x;
  }
}

// A reference shape's points that fall on the screen rectangle given.
struct Collect {
  Points* out;
  int left, top, right, bottom;
  void operator()(int64_t x, int64_t y) const {
    if (x >= left && x <= right && y >= top && y <= bottom)
      out->emplace(static_cast<int>(x), static_cast<int>(y));
  }
};

}  // namespace graphics_testing
