// Flood fill: the 4-connected region of pixels not in the border colour around
// the seed, within the clip rectangle, painted run by run from an explicit
// stack so that no recursion grows with the area.
#include <utility>
#include <vector>

#include "platform/device/graphics/state.h"

using namespace platform::gfx;

void floodfill(int x, int y, int border) {
  if (!ready()) return;
  const Clip c = clip();
  const int64_t seed_x = screen_x(x), seed_y = screen_y(y);
  if (!c.contains(seed_x, seed_y)) return;
  platform::Screen& s = platform::screen();
  const auto wall = static_cast<uint8_t>(border & 15);
  const uint8_t paint = fill_colour();

  // Painted pixels are remembered apart from their colour, so a fill colour
  // equal to what the region already holds still ends.
  const int width = c.right - c.left + 1;
  std::vector<bool> done(static_cast<size_t>(width) * static_cast<size_t>(c.bottom - c.top + 1));
  auto seen = [&](int px, int py) {
    return done[static_cast<size_t>(py - c.top) * static_cast<size_t>(width) +
                static_cast<size_t>(px - c.left)];
  };
  auto open = [&](int px, int py) { return s.pixel(px, py) != wall && !seen(px, py); };

  std::vector<std::pair<int, int>> stack{{static_cast<int>(seed_x), static_cast<int>(seed_y)}};
  while (!stack.empty()) {
    const auto [sx, sy] = stack.back();
    stack.pop_back();
    if (!open(sx, sy)) continue;
    int left = sx, right = sx;
    while (left > c.left && open(left - 1, sy)) --left;
    while (right < c.right && open(right + 1, sy)) ++right;
    for (int px = left; px <= right; ++px) seen(px, sy) = true;
    s.fill_span(sy, left, right, paint);
    // One seed per open run in the rows above and below.
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < c.top || ny > c.bottom) continue;
      bool in_run = false;
      for (int px = left; px <= right; ++px) {
        const bool o = open(px, ny);
        if (o && !in_run) stack.emplace_back(px, ny);
        in_run = o;
      }
    }
  }
}
