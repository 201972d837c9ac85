// Where the screen lands in a window of any size, and which screen pixel a
// point of the window shows.
#include <gtest/gtest.h>

#include "platform/hosts/desktop/layout.h"

namespace {

using platform::desktop::Layout;
using platform::desktop::layout_for;
using platform::desktop::to_screen;
using platform::desktop::whole_scale;

TEST(DesktopLayout, WholeScaleIsTheLargestThatFitsAndAtLeastOne) {
  struct Case {
    int w, h, scale;
  } cases[] = {{640, 480, 1},   {1279, 1024, 1}, {1280, 959, 1}, {1280, 960, 2}, {1920, 1080, 2},
               {2560, 1440, 3}, {3840, 2160, 4}, {320, 200, 1},  {0, 0, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(whole_scale(c.w, c.h), c.scale) << c.w << " x " << c.h;
  }
}

TEST(DesktopLayout, ScreenIsCentredWithBlackMargins) {
  struct Case {
    int w, h;
    Layout want;
  } cases[] = {
      {640, 480, {0, 0, 640, 480}},       {1280, 960, {0, 0, 1280, 960}},
      {1920, 1080, {320, 60, 1280, 960}}, {800, 600, {80, 60, 640, 480}},
      {320, 480, {0, 120, 320, 240}},  // smaller than the screen: shrunk, aspect kept
  };
  for (const Case& c : cases) {
    const Layout l = layout_for(c.w, c.h);
    EXPECT_EQ(l.x, c.want.x) << c.w << " x " << c.h;
    EXPECT_EQ(l.y, c.want.y) << c.w << " x " << c.h;
    EXPECT_EQ(l.w, c.want.w) << c.w << " x " << c.h;
    EXPECT_EQ(l.h, c.want.h) << c.w << " x " << c.h;
  }
}

TEST(DesktopLayout, PointsMapToPixelsAndMarginsClampToTheEdge) {
  const Layout l = layout_for(1920, 1080);  // scale 2 at (320, 60)
  struct Case {
    double x, y;
    int sx, sy;
  } cases[] = {
      {320.5, 60.5, 0, 0},        {321.9, 61.9, 0, 0}, {322.5, 62.5, 1, 1},
      {1599.5, 1019.5, 639, 479}, {0, 0, 0, 0},        {1919, 1079, 639, 479},
      {1000, 0, 340, 0},          {0, 500, 0, 220},    {-5000, 1e9, 0, 479},
  };
  for (const Case& c : cases) {
    const auto p = to_screen(l, c.x, c.y);
    EXPECT_EQ(p.x, c.sx) << c.x << ", " << c.y;
    EXPECT_EQ(p.y, c.sy) << c.x << ", " << c.y;
  }
}

}  // namespace
