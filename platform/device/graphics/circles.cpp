// Circles and discs. The outline is the midpoint circle: for x from 0 while
// x ≤ y, y is the largest value with x² + y(y − 1) < r², the point the
// midpoint decision reaches, mirrored into all eight octants. Because y is
// known in closed form for any x, each octant visits only the x that can land
// in the clip rectangle: a huge circle that merely crosses the viewport costs
// what it can touch, one that misses it costs nothing.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/device/graphics/state.h"

using namespace platform::gfx;

namespace {

using Wide = __int128;

// ⌊√n⌋ for 0 ≤ n < 2⁶⁴.
int64_t isqrt(Wide n) {
  if (n <= 0) return 0;
  if (n < (Wide{1} << 62)) {  // every circle of the animation: 64-bit steps only
    const auto m = static_cast<int64_t>(n);
    auto s = static_cast<int64_t>(std::sqrt(static_cast<double>(m)));
    while (s * s > m) --s;
    while ((s + 1) * (s + 1) <= m) ++s;
    return s;
  }
  auto s = static_cast<int64_t>(std::sqrt(static_cast<double>(n)));
  while (Wide{s} * s > n) --s;
  while (Wide{s + 1} * (s + 1) <= n) ++s;
  return s;
}

// The largest t ≥ 0 with t² < m, or −1 when there is none.
int64_t largest_below(Wide m) {
  return m <= 0 ? -1 : isqrt(m - 1);
}

struct Circle {
  int64_t cx, cy, r;
  int64_t x_end;  // the last x of an octant

  // The octant's y at x.
  int64_t y_at(int64_t x) const { return (1 + isqrt(4 * (Wide{r} * r - Wide{x} * x) - 3)) / 2; }
  // The x range [0, x_end] where y_at(x) ≥ k, as its last x (−1: none).
  int64_t last_x_with_y_at_least(int64_t k) const {
    if (k <= 0) return x_end;
    return std::min(x_end, largest_below(Wide{r} * r - Wide{k} * (k - 1)));
  }
  // The first x where y_at(x) ≤ k.
  int64_t first_x_with_y_at_most(int64_t k) const { return last_x_with_y_at_least(k + 1) + 1; }
};

Circle make_circle(int64_t cx, int64_t cy, int64_t r) {
  // The octant ends at the last x with x ≤ y, i.e. x(x − 1) < r² − x².
  Circle c{cx, cy, r, 0};
  int64_t x = static_cast<int64_t>(static_cast<double>(r) / std::sqrt(2.0)) + 2;
  while (x > 0 && !(Wide{2} * x * x - x < Wide{r} * r)) --x;
  c.x_end = x;
  return c;
}

// The offsets [lo, hi] along one axis, relative to the centre c and mirrored by
// sign s, that fall within [min, max].
void offsets_within(int64_t c, int s, int64_t min, int64_t max, int64_t& lo, int64_t& hi) {
  if (s > 0) {
    lo = min - c;
    hi = max - c;
  } else {
    lo = c - max;
    hi = c - min;
  }
}

// The pixels of one octant from x0 to x1, the decision worked in T, wide enough
// for r². The pixels are written straight into the screen and reported once, as
// a run of rows and a count, the same rows and count as one write each.
template <typename T, bool swapped>
void octant_pixels(const Circle& k, const Clip& c, int sx, int sy, int64_t x0, int64_t x1,
                   uint8_t colour) {
  platform::Screen& s = platform::screen();
  uint8_t* pixels = s.pixels_for_write();
  const T r2 = T{k.r} * T{k.r};
  int64_t y = k.y_at(x0);
  const int64_t first_y = y;
  for (int64_t x = x0; x <= x1; ++x) {
    const int64_t u = swapped ? y : x, v = swapped ? x : y;
    const int64_t px = k.cx + sx * u, py = k.cy + sy * v;
    if (c.contains(px, py))
      pixels[static_cast<size_t>(py) * platform::kScreenWidth + static_cast<size_t>(px)] = colour;
    // The midpoint decision for the next x.
    if (x < x1 && T{x + 1} * T{x + 1} + T{y} * T{y - 1} >= r2) --y;
  }
  // The rows run from the first point's to the last one's.
  const int64_t v0 = swapped ? x0 : first_y, v1 = swapped ? x1 : y;
  const int64_t row0 = std::max<int64_t>(std::min(k.cy + sy * v0, k.cy + sy * v1), c.top);
  const int64_t row1 = std::min<int64_t>(std::max(k.cy + sy * v0, k.cy + sy * v1), c.bottom);
  if (row0 <= row1)
    s.mark_written(static_cast<int>(row0), static_cast<int>(row1),
                   static_cast<uint64_t>(x1 - x0 + 1));
}

// One of the eight mirror images: the point (x, y_at(x)) becomes
// (cx + sx·u, cy + sy·v), with (u, v) = (x, y) or (y, x) when swapped.
void octant(const Circle& k, const Clip& c, int sx, int sy, bool swapped, uint8_t colour) {
  int64_t u_lo, u_hi, v_lo, v_hi;
  offsets_within(k.cx, sx, c.left, c.right, u_lo, u_hi);
  offsets_within(k.cy, sy, c.top, c.bottom, v_lo, v_hi);
  const int64_t x_lo_lim = swapped ? v_lo : u_lo, x_hi_lim = swapped ? v_hi : u_hi;
  const int64_t y_lo = swapped ? u_lo : v_lo, y_hi = swapped ? u_hi : v_hi;
  if (y_hi < 0 || y_lo > k.r) return;
  int64_t x0 = std::max<int64_t>({0, x_lo_lim, k.first_x_with_y_at_most(y_hi)});
  int64_t x1 = std::min<int64_t>({k.x_end, x_hi_lim, k.last_x_with_y_at_least(y_lo)});
  if (x0 > x1) return;
  // Below 2³⁰ every square fits 64 bits; the animation's radii always do.
  const bool narrow = k.r < (int64_t{1} << 30);
  if (narrow && swapped)
    octant_pixels<int64_t, true>(k, c, sx, sy, x0, x1, colour);
  else if (narrow)
    octant_pixels<int64_t, false>(k, c, sx, sy, x0, x1, colour);
  else if (swapped)
    octant_pixels<Wide, true>(k, c, sx, sy, x0, x1, colour);
  else
    octant_pixels<Wide, false>(k, c, sx, sy, x0, x1, colour);
}

// The bounding box of the circle misses the clip rectangle, or the rectangle
// lies wholly inside the ring's hole (every outline point has x² + y² ≥ r² − r):
// then even its farthest corner is nearer than that. Fronts that grew past the
// viewport are dropped here, so this test is kept to a few multiplications.
inline bool misses(const Clip& c, int64_t cx, int64_t cy, int64_t r) {
  if (cx + r < c.left || cx - r > c.right || cy + r < c.top || cy - r > c.bottom) return true;
  // Within the box, so each distance is at most r plus the clip's size.
  const int64_t dx = std::max(std::abs(c.left - cx), std::abs(c.right - cx));
  const int64_t dy = std::max(std::abs(c.top - cy), std::abs(c.bottom - cy));
  if (r < (int64_t{1} << 30)) return dx * dx + dy * dy < r * r - r;
  return Wide{dx} * dx + Wide{dy} * dy < Wide{r} * r - r;
}

// Kept out of line, so that the tests before it stay small where they are
// inlined.
[[gnu::noinline]] void draw_octants(const Clip c, int64_t cx, int64_t cy, int64_t r,
                                    uint8_t colour) {
  const Circle k = make_circle(cx, cy, r);
  for (bool swapped : {false, true})
    for (int sy : {-1, 1})
      for (int sx : {-1, 1}) octant(k, c, sx, sy, swapped, colour);
}

inline void outline(const Clip& c, int64_t cx, int64_t cy, int64_t r, uint8_t colour) {
  if (r < 0 || c.empty()) return;
  if (r == 0) return plot(c, cx, cy, colour);
  if (misses(c, cx, cy, r)) return;
  draw_octants(c, cx, cy, r, colour);
}

// Fills each row between the outline's outermost pixels on it, so the disc
// meets its outline without a gap.
void disc(const Clip& c, int64_t cx, int64_t cy, int64_t r, uint8_t colour) {
  if (r < 0 || c.empty()) return;
  if (r == 0) return plot(c, cx, cy, colour);
  if (cx + r < c.left || cx - r > c.right || cy + r < c.top || cy - r > c.bottom) return;
  const Circle k = make_circle(cx, cy, r);
  const int64_t y0 = std::max<int64_t>(cy - r, c.top), y1 = std::min<int64_t>(cy + r, c.bottom);
  for (int64_t y = y0; y <= y1; ++y) {
    const int64_t dy = y > cy ? y - cy : cy - y;
    // Rows near the middle end at the swapped octant's y_at(dy); the others at
    // the last x of the upright octant that still reaches row dy.
    const int64_t half = dy <= k.x_end ? k.y_at(dy) : k.last_x_with_y_at_least(dy);
    span(c, y, cx - half, cx + half, colour);
  }
}

}  // namespace

void circle(int x, int y, int radius) {
  if (!ready()) return;
  outline(clip(), screen_x(x), screen_y(y), radius, state().colour);
}

// Only the full turn is drawn: a disc in the fill colour inside an outline in
// the drawing colour, whatever the angles.
void pieslice(int x, int y, int /*start_angle*/, int /*end_angle*/, int radius) {
  if (!ready()) return;
  const Clip c = clip();
  disc(c, screen_x(x), screen_y(y), radius, fill_colour());
  outline(c, screen_x(x), screen_y(y), radius, state().colour);
}
