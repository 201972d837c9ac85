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
  if (n < (Wide{1} << 62)) {  // every radius below 2³⁰: 64-bit steps only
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

// The eight mirror images of the point (x, y_at(x)), as bits of an octant
// number: bit 0 the sign of the screen x offset, bit 1 that of the y offset,
// bit 2 set when the two are swapped, (u, v) = (y, x) instead of (x, y).
constexpr int kOctants = 8;
constexpr int sign_x(int o) {
  return o & 1 ? 1 : -1;
}
constexpr int sign_y(int o) {
  return o & 2 ? 1 : -1;
}
constexpr bool swapped(int o) {
  return (o & 4) != 0;
}

// The x range [x0, x1] of one octant whose points land in the clip rectangle;
// false when there is none. Since y_at falls as x grows, every x in the range
// lands there: the walk writes without testing.
bool octant_range(const Circle& k, const Clip& c, int o, int64_t& x0, int64_t& x1) {
  int64_t u_lo, u_hi, v_lo, v_hi;
  offsets_within(k.cx, sign_x(o), c.left, c.right, u_lo, u_hi);
  offsets_within(k.cy, sign_y(o), c.top, c.bottom, v_lo, v_hi);
  const int64_t x_lo_lim = swapped(o) ? v_lo : u_lo, x_hi_lim = swapped(o) ? v_hi : u_hi;
  const int64_t y_lo = swapped(o) ? u_lo : v_lo, y_hi = swapped(o) ? u_hi : v_hi;
  if (y_hi < 0 || y_lo > k.r) return false;
  x0 = std::max<int64_t>({0, x_lo_lim, k.first_x_with_y_at_most(y_hi)});
  x1 = std::min<int64_t>({k.x_end, x_hi_lim, k.last_x_with_y_at_least(y_lo)});
  return x0 <= x1;
}

// The midpoint walk along x, shared by all eight octants: y and the decision
// (x + 1)² + y(y − 1) − r² are carried by additions, and so are the screen
// offsets x·W and y·W of the swapped octants.
struct Walk {
  int64_t x, y, xw, yw;  // xw = x·W, yw = y·W
  int64_t decision;      // ≥ 0: y drops by one on the next step

  static Walk at(const Circle& k, int64_t x) {
    const int64_t y = k.y_at(x);
    const Wide d = Wide{x + 1} * (x + 1) + Wide{y} * (y - 1) - Wide{k.r} * k.r;
    return {x, y, x * platform::kScreenWidth, y * platform::kScreenWidth, static_cast<int64_t>(d)};
  }
  void step() {
    if (decision >= 0) {
      decision -= 2 * (y - 1);
      --y;
      yw -= platform::kScreenWidth;
    }
    decision += 2 * x + 3;
    ++x;
    xw += platform::kScreenWidth;
  }
};

// Writes n points of the octants in mask from w on, leaving w at the last one.
// centre is the screen offset of the circle's centre.
template <bool every_octant>
void write_points(Walk& w, int64_t n, unsigned mask, int64_t centre, uint8_t* pixels,
                  uint8_t colour) {
  const auto put = [&](unsigned o, int64_t offset) {
    if (every_octant || (mask >> o & 1u) != 0)
      pixels[static_cast<size_t>(centre + offset)] = colour;
  };
  for (int64_t i = 0;; ++i) {
    put(0, -w.x - w.yw);
    put(1, w.x - w.yw);
    put(2, -w.x + w.yw);
    put(3, w.x + w.yw);
    put(4, -w.y - w.xw);
    put(5, w.y - w.xw);
    put(6, -w.y + w.xw);
    put(7, w.y + w.xw);
    if (i + 1 == n) return;
    w.step();
  }
}

// Sorts a handful of values in place, by key.
template <typename T, typename Key>
void sort_few(T* items, int count, Key key) {
  for (int i = 1; i < count; ++i)
    for (int j = i; j > 0 && key(items[j]) < key(items[j - 1]); --j)
      std::swap(items[j], items[j - 1]);
}

// How many octants mask holds.
uint64_t octants_in(unsigned mask) {
  uint64_t n = 0;
  for (; mask != 0; mask &= mask - 1) ++n;
  return n;
}

// Rows y0..y1 of one octant, for the marks.
struct Rows {
  int64_t first, last;
};

// Marks the union of the octants' rows, and counts the points once.
void mark_rows(Rows* rows, int count, uint64_t points) {
  sort_few(rows, count, [](const Rows& q) { return q.first; });
  platform::Screen& s = platform::screen();
  for (int i = 0; i < count;) {
    Rows run = rows[i];
    for (++i; i < count && rows[i].first <= run.last + 1; ++i)
      run.last = std::max(run.last, rows[i].last);
    s.mark_written(static_cast<int>(run.first), static_cast<int>(run.last), points);
    points = 0;
  }
}

// The clip rectangle lies wholly inside the ring's hole (every outline point
// has x² + y² ≥ r² − r): even its farthest corner is nearer than that. The
// circles that grew past the viewport are dropped here, before anything else,
// so the test works on the viewport point as given; radii of 2³⁰ and more are
// left to misses. A centre inside the rectangle needs no more than a radius
// compare; elsewhere the farthest column is max(x − left, right − x) whichever
// side x lies on.
inline bool inside_hole(const ViewClip& c, int x, int y, int r) {
  if (__builtin_expect(static_cast<uint64_t>(x - c.left) <= static_cast<uint64_t>(c.width) &&
                           static_cast<uint64_t>(y - c.top) <= static_cast<uint64_t>(c.height),
                       1))
    return r >= c.hole_radius;
  if (r <= 0 || r >= (1 << 30)) return false;
  const int64_t dx = std::max(x - c.left, c.right - x);
  const int64_t dy = std::max(y - c.top, c.bottom - y);
  return std::max(dx, dy) < r && dx * dx + dy * dy < int64_t{r} * (r - 1);
}

// The bounding box of the circle misses the clip rectangle, or the rectangle
// lies inside the ring's hole, for any radius.
inline bool misses(const Clip& c, int64_t cx, int64_t cy, int64_t r) {
  if (cx + r < c.left || cx - r > c.right || cy + r < c.top || cy - r > c.bottom) return true;
  // Within the box, so each distance is at most r plus the clip's size.
  const int64_t dx = std::max(std::abs(c.left - cx), std::abs(c.right - cx));
  const int64_t dy = std::max(std::abs(c.top - cy), std::abs(c.bottom - cy));
  if (r < (int64_t{1} << 30)) return dx * dx + dy * dy < r * r - r;
  return Wide{dx} * dx + Wide{dy} * dy < Wide{r} * r - r;
}

// Kept out of line, so that the tests before it stay small where they are
// inlined. The octants' x ranges cut the walk into pieces, each with one set of
// octants to write; between ranges that do not meet, the walk jumps ahead.
[[gnu::noinline]] void draw_octants(const Clip& c, int64_t cx, int64_t cy, int64_t r,
                                    uint8_t colour) {
  const Circle k = make_circle(cx, cy, r);
  int64_t x0[kOctants], x1[kOctants];
  constexpr int64_t kNone = INT64_MAX;
  unsigned live = 0;
  int64_t from = kNone;
  for (int o = 0; o < kOctants; ++o) {
    if (!octant_range(k, c, o, x0[o], x1[o])) continue;
    live |= 1u << o;
    from = std::min(from, x0[o]);
  }
  if (live == 0) return;

  // The y of each octant at its first and last x, for its rows.
  int64_t y0[kOctants] = {}, y1[kOctants] = {};
  uint8_t* pixels = platform::screen().pixels_for_write();
  const int64_t centre = cy * platform::kScreenWidth + cx;
  uint64_t points = 0;
  Walk w{};
  bool walking = false;
  // Each piece runs from where the last one ended to the next end or start of
  // an octant's range.
  while (true) {
    unsigned mask = 0;
    int64_t to = kNone, next = kNone;
    for (int o = 0; o < kOctants; ++o) {
      if ((live >> o & 1u) == 0) continue;
      if (x0[o] <= from && from <= x1[o]) {
        mask |= 1u << o;
        to = std::min(to, x1[o]);
      } else if (x0[o] > from) {
        to = std::min(to, x0[o] - 1);
        next = std::min(next, x0[o]);
      }
    }
    if (mask == 0) {
      if (next == kNone) break;
      from = next;
      continue;
    }
    if (walking && w.x + 1 == from)
      w.step();
    else
      w = Walk::at(k, from);
    walking = true;
    for (int o = 0; o < kOctants; ++o)
      if ((mask >> o & 1u) != 0 && x0[o] == from) y0[o] = w.y;
    if (mask == 0xffu)
      write_points<true>(w, to - from + 1, mask, centre, pixels, colour);
    else
      write_points<false>(w, to - from + 1, mask, centre, pixels, colour);
    for (int o = 0; o < kOctants; ++o)
      if ((mask >> o & 1u) != 0 && x1[o] == to) y1[o] = w.y;
    points += octants_in(mask) * static_cast<uint64_t>(to - from + 1);
    from = to + 1;
  }

  Rows rows[kOctants];
  int row_count = 0;
  for (int o = 0; o < kOctants; ++o) {
    if ((live >> o & 1u) == 0) continue;
    const int64_t v0 = swapped(o) ? x0[o] : y0[o], v1 = swapped(o) ? x1[o] : y1[o];
    const int64_t a = cy + sign_y(o) * v0, b = cy + sign_y(o) * v1;
    const Rows q{std::max<int64_t>(std::min(a, b), c.top),
                 std::min<int64_t>(std::max(a, b), c.bottom)};
    if (q.first <= q.last) rows[row_count++] = q;
  }
  if (row_count == 0) {
    platform::screen().mark_written(0, -1, points);
    return;
  }
  mark_rows(rows, row_count, points);
}

[[gnu::noinline]] void outline(const Clip& c, int64_t cx, int64_t cy, int64_t r, uint8_t colour) {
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

// The circles whose centre lies outside the clip rectangle are tested for the
// hole here; the rest of the work is out of line.
void platform::gfx::draw_circle(int x, int y, int radius) {
  if (state().started && inside_hole(state().view_clip, x, y, radius)) return;
  if (!ready()) return;
  outline(state().clip, screen_x(x), screen_y(y), radius, state().colour);
}

// Only the full turn is drawn: a disc in the fill colour inside an outline in
// the drawing colour, whatever the angles.
void pieslice(int x, int y, int /*start_angle*/, int /*end_angle*/, int radius) {
  if (!ready()) return;
  const Clip c = clip();
  disc(c, screen_x(x), screen_y(y), radius, fill_colour());
  outline(c, screen_x(x), screen_y(y), radius, state().colour);
}
