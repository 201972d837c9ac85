// Bars, rectangles and lines.
#include <algorithm>

#include "platform/device/graphics/state.h"

using namespace platform::gfx;

namespace {

using Wide = __int128;

Wide floor_div(Wide a, Wide b) {  // b > 0
  Wide q = a / b;
  if (a % b != 0 && a < 0) --q;
  return q;
}

Wide ceil_div(Wide a, Wide b) {  // b > 0
  Wide q = a / b;
  if (a % b != 0 && a > 0) ++q;
  return q;
}

// Steps i in [lo, hi] for which start + dir·i lies within [min, max].
void limit_steps(int64_t start, int dir, int64_t min, int64_t max, Wide& lo, Wide& hi) {
  if (dir > 0) {
    lo = std::max<Wide>(lo, Wide{min} - start);
    hi = std::min<Wide>(hi, Wide{max} - start);
  } else {
    lo = std::max<Wide>(lo, Wide{start} - max);
    hi = std::min<Wide>(hi, Wide{start} - min);
  }
}

// Bresenham's line from (a0, b0) along the major axis a to (a0 + sa·da, b0 +
// sb·db), da ≥ db, both ends drawn. Step i lands on minor offset
// round(i·db/da), halves rounded towards the start, which is where the
// incremental error term puts it. Only the steps that can fall inside the clip
// rectangle are visited, so the cost follows the visible part alone.
template <bool kXMajor>
void bresenham(const Clip& c, int64_t a0, int64_t b0, int64_t da, int64_t db, int sa, int sb,
               uint8_t colour) {
  const int64_t a_min = kXMajor ? c.left : c.top, a_max = kXMajor ? c.right : c.bottom;
  const int64_t b_min = kXMajor ? c.top : c.left, b_max = kXMajor ? c.bottom : c.right;
  Wide lo = 0, hi = da;
  limit_steps(a0, sa, a_min, a_max, lo, hi);
  // Minor offsets k that stay inside, then the steps whose offset is in range:
  // offset(i) ≥ k  ⇔  i ≥ ⌈(2k·da − da + 1) / (2·db)⌉,
  // offset(i) ≤ k  ⇔  i ≤ ⌊(2k·da + da) / (2·db)⌋.
  Wide k_lo = 0, k_hi = db;
  limit_steps(b0, sb, b_min, b_max, k_lo, k_hi);
  if (k_lo > k_hi) return;
  if (db > 0) {
    lo = std::max(lo, ceil_div(2 * k_lo * da - da + 1, Wide{2} * db));
    hi = std::min(hi, floor_div(2 * k_hi * da + da, Wide{2} * db));
  }
  if (lo > hi) return;

  // The error term at step lo, then the usual increments.
  const Wide two_da = Wide{2} * da, two_db = Wide{2} * db;
  Wide num = 2 * lo * db + da - 1;  // offset = ⌊num / (2·da)⌋
  Wide k = floor_div(num, two_da);
  Wide rem = num - k * two_da;
  for (Wide i = lo; i <= hi; ++i) {
    const int64_t a = a0 + static_cast<int64_t>(sa * i);
    const int64_t b = b0 + static_cast<int64_t>(sb * k);
    if (kXMajor)
      plot(c, a, b, colour);
    else
      plot(c, b, a, colour);
    rem += two_db;
    while (rem >= two_da) {
      rem -= two_da;
      ++k;
    }
  }
}

void draw_line(const Clip& c, int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint8_t colour) {
  if (y1 == y2) return span(c, y1, x1, x2, colour);
  if (x1 == x2) return column(c, x1, y1, y2, colour);
  const int64_t dx = x2 > x1 ? x2 - x1 : x1 - x2;
  const int64_t dy = y2 > y1 ? y2 - y1 : y1 - y2;
  const int sx = x2 > x1 ? 1 : -1, sy = y2 > y1 ? 1 : -1;
  if (dx >= dy)
    bresenham<true>(c, x1, y1, dx, dy, sx, sy, colour);
  else
    bresenham<false>(c, y1, x1, dy, dx, sy, sx, colour);
}

}  // namespace

void bar(int left, int top, int right, int bottom) {
  if (!ready()) return;
  const Clip c = clip();
  int64_t x0 = screen_x(left), x1 = screen_x(right), y0 = screen_y(top), y1 = screen_y(bottom);
  if (x1 < x0) std::swap(x0, x1);
  if (y1 < y0) std::swap(y0, y1);
  x0 = std::max<int64_t>(x0, c.left);
  x1 = std::min<int64_t>(x1, c.right);
  y0 = std::max<int64_t>(y0, c.top);
  y1 = std::min<int64_t>(y1, c.bottom);
  if (x0 > x1 || y0 > y1) return;
  platform::screen().fill_rect(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1),
                               static_cast<int>(y1), fill_colour());
}

void rectangle(int left, int top, int right, int bottom) {
  if (!ready()) return;
  const Clip c = clip();
  const uint8_t colour = state().colour;
  int64_t x0 = screen_x(left), x1 = screen_x(right), y0 = screen_y(top), y1 = screen_y(bottom);
  if (x1 < x0) std::swap(x0, x1);
  if (y1 < y0) std::swap(y0, y1);
  span(c, y0, x0, x1, colour);
  if (y1 != y0) span(c, y1, x0, x1, colour);
  if (y1 - y0 >= 2) {
    column(c, x0, y0 + 1, y1 - 1, colour);
    if (x1 != x0) column(c, x1, y0 + 1, y1 - 1, colour);
  }
}

void line(int x1, int y1, int x2, int y2) {
  if (!ready()) return;
  draw_line(clip(), screen_x(x1), screen_y(y1), screen_x(x2), screen_y(y2), state().colour);
}
