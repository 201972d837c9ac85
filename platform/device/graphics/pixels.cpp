// Single pixels and the clipped horizontal and vertical runs the shapes use.
#include <algorithm>

#include "platform/device/graphics/state.h"

namespace platform::gfx {

void span(const Clip& c, int64_t y, int64_t x0, int64_t x1, uint8_t colour) {
  if (y < c.top || y > c.bottom) return;
  if (x1 < x0) std::swap(x0, x1);
  x0 = std::max<int64_t>(x0, c.left);
  x1 = std::min<int64_t>(x1, c.right);
  if (x0 > x1) return;
  screen().fill_span(static_cast<int>(y), static_cast<int>(x0), static_cast<int>(x1), colour);
}

void column(const Clip& c, int64_t x, int64_t y0, int64_t y1, uint8_t colour) {
  if (x < c.left || x > c.right) return;
  if (y1 < y0) std::swap(y0, y1);
  y0 = std::max<int64_t>(y0, c.top);
  y1 = std::min<int64_t>(y1, c.bottom);
  for (int64_t y = y0; y <= y1; ++y) screen().set(static_cast<int>(x), static_cast<int>(y), colour);
}

}  // namespace platform::gfx

using namespace platform::gfx;

void putpixel(int x, int y, int colour) {
  if (!ready()) return;
  plot(clip(), screen_x(x), screen_y(y), static_cast<uint8_t>(colour & 15));
}

// Reads the screen at a viewport point; the viewport's clipping does not apply
// and points off the screen read as 0.
unsigned getpixel(int x, int y) {
  const int64_t sx = screen_x(x), sy = screen_y(y);
  if (sx < 0 || sx >= platform::kScreenWidth || sy < 0 || sy >= platform::kScreenHeight) return 0;
  return platform::screen().pixel(static_cast<int>(sx), static_cast<int>(sy));
}
