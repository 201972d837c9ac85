// The shortcuts the animation's frames rely on: circles dropped without
// drawing when they cannot touch the viewport, and bars filled as one block.
// Each must give exactly what the plain way gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <set>

#include "platform/api/graphics.h"
#include "platform/device/screen.h"
#include "tests/api/graphics_testing.h"
#include "tests/support/machine_fixture.h"

namespace {

using namespace graphics_testing;
using GraphicsFastPaths = MachineTest;

// The animation's viewport on the screen.
constexpr int kLeft = 24, kTop = 124, kRight = 616, kBottom = 456;

// Circles whose radius lies around the distance from their centre to the
// viewport's nearest and farthest points: there the outline begins and ends to
// reach the viewport, and there a shortcut that drops circles would be wrong.
TEST_F(GraphicsFastPaths, CirclesNearTheEdgeOfReachMatchTheWholeCircleCut) {
  const Point centres[] = {{300, 170}, {0, 0}, {592, 332}, {-40, 170}, {300, -75}, {-30, -20}};
  for (const Point& c : centres) {
    const int64_t cx = c.first + kLeft, cy = c.second + kTop;
    const double far_x = std::fmax(std::fabs(static_cast<double>(kLeft - cx)),
                                   std::fabs(static_cast<double>(kRight - cx)));
    const double far_y = std::fmax(std::fabs(static_cast<double>(kTop - cy)),
                                   std::fabs(static_cast<double>(kBottom - cy)));
    const auto near_x = static_cast<double>(cx < kLeft    ? kLeft - cx
                                            : cx > kRight ? cx - kRight
                                                          : 0);
    const auto near_y = static_cast<double>(cy < kTop      ? kTop - cy
                                            : cy > kBottom ? cy - kBottom
                                                           : 0);
    for (double edge : {std::hypot(near_x, near_y), std::hypot(far_x, far_y)}) {
      for (int r = static_cast<int>(edge) - 3; r <= static_cast<int>(edge) + 3; ++r) {
        if (r < 0) continue;
        clear_screen();
        setviewport(kLeft, kTop, kRight, kBottom, 1);
        setcolor(8);
        circle(c.first, c.second, r);
        Points expected;
        reference_circle(cx, cy, r, Collect{&expected, kLeft, kTop, kRight, kBottom});
        EXPECT_EQ(painted(8), expected) << c.first << "," << c.second << " r " << r;
      }
    }
  }
}

// A circle reports what it wrote as one write per octant point: the timer
// charges by that count, and a present takes exactly the rows it marked.
TEST_F(GraphicsFastPaths, CircleMarksTheRowsOfItsPointsAndCountsEachWrite) {
  struct Case {
    int x, y, r;
  };
  const Case cases[] = {{300, 170, 5},    {300, 170, 120}, {10, 300, 200},
                        {-100, 170, 250}, {296, 166, 300}, {300, 25000, 24900}};
  platform::Screen& s = platform::screen();
  for (const Case& c : cases) {
    clear_screen();
    setviewport(kLeft, kTop, kRight, kBottom, 1);
    setcolor(8);
    s.clear_dirty();
    const uint64_t before = s.pixels_written();
    circle(c.x, c.y, c.r);
    uint64_t writes = 0;
    std::set<int> rows;
    reference_circle(int64_t{c.x} + kLeft, int64_t{c.y} + kTop, c.r, [&](int64_t x, int64_t y) {
      if (x < kLeft || x > kRight || y < kTop || y > kBottom) return;
      ++writes;
      rows.insert(static_cast<int>(y));
    });
    EXPECT_EQ(s.pixels_written() - before, writes) << c.x << "," << c.y << " r " << c.r;
    for (int y = 0; y < platform::kScreenHeight; ++y)
      ASSERT_EQ(s.row_dirty(y), rows.count(y) == 1)
          << c.x << "," << c.y << " r " << c.r << " row " << y;
  }
}

// Random circles in random viewports, some wholly inside, some crossing an
// edge or a corner, some huge and merely grazing: the octants' pieces are cut
// and joined differently in each, and every one must give the reference's
// pixels, rows and count of writes.
TEST_F(GraphicsFastPaths, RandomCirclesMatchTheReferenceInPixelsRowsAndWrites) {
  std::mt19937 random(20261224);
  const auto between = [&](int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(random);
  };
  platform::Screen& s = platform::screen();
  for (int i = 0; i < 400; ++i) {
    const int left = between(-50, 600), top = between(-50, 440);
    const int right = left + between(0, 300), bottom = top + between(0, 300);
    const int clip_left = std::max(left, 0), clip_top = std::max(top, 0);
    const int clip_right = std::min(right, 639), clip_bottom = std::min(bottom, 479);
    const int scale = i % 4 == 0 ? 4000 : i % 4 == 1 ? 400 : 40;
    const int x = between(-scale, scale), y = between(-scale, scale);
    // Around the reach of the viewport's nearest corner half the time.
    const int reach = static_cast<int>(std::hypot(x - (right - left) / 2, y - (bottom - top) / 2));
    const int r = i % 2 == 0 ? between(1, scale) : std::max(1, reach + between(-200, 200));

    clear_screen();
    setviewport(left, top, right, bottom, 1);
    setcolor(8);
    s.clear_dirty();
    const uint64_t before = s.pixels_written();
    circle(x, y, r);

    Points expected;
    uint64_t writes = 0;
    std::set<int> rows;
    const Collect collect{&expected, clip_left, clip_top, clip_right, clip_bottom};
    reference_circle(int64_t{x} + left, int64_t{y} + top, r, [&](int64_t px, int64_t py) {
      if (px < clip_left || px > clip_right || py < clip_top || py > clip_bottom) return;
      collect(px, py);
      ++writes;
      rows.insert(static_cast<int>(py));
    });
    const std::string where = std::to_string(x) + "," + std::to_string(y) + " r " +
                              std::to_string(r) + " in " + std::to_string(left) + "," +
                              std::to_string(top) + "-" + std::to_string(right) + "," +
                              std::to_string(bottom);
    ASSERT_EQ(painted(8), expected) << where;
    ASSERT_EQ(s.pixels_written() - before, writes) << where;
    for (int row = 0; row < platform::kScreenHeight; ++row)
      ASSERT_EQ(s.row_dirty(row), rows.count(row) == 1) << where << " row " << row;
  }
}

// A bar marks exactly its rows for the next present and counts its pixels for
// the timer.
TEST_F(GraphicsFastPaths, BarMarksItsRowsAndCountsItsPixels) {
  platform::Screen& s = platform::screen();
  setviewport(kLeft, kTop, kRight, kBottom, 1);
  setfillstyle(FILL_SOLID, 3);
  s.clear_dirty();
  const uint64_t before = s.pixels_written();
  bar(-10, 5, 700, 7);  // cut to the viewport's width
  EXPECT_EQ(s.pixels_written() - before, uint64_t{593} * 3);
  for (int y = 0; y < platform::kScreenHeight; ++y)
    EXPECT_EQ(s.row_dirty(y), y >= kTop + 5 && y <= kTop + 7) << y;
  EXPECT_EQ(painted(3), box(kLeft, kTop + 5, kRight, kTop + 7));

  s.clear_dirty();
  const uint64_t after = s.pixels_written();
  bar(0, 400, 10, 500);  // below the viewport: nothing
  EXPECT_EQ(s.pixels_written(), after);
  EXPECT_FALSE(s.any_dirty());
}

}  // namespace
