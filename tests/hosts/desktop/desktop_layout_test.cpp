// Where the screen lands in a window of any size, and which screen pixel a
// point of the window shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/hosts/desktop/layout.h"
#include "platform/hosts/desktop/spread_scaler.h"

namespace {

using platform::desktop::filling_layout;
using platform::desktop::Layout;
using platform::desktop::layout_for;
using platform::desktop::SpreadScaler;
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

TEST(DesktopLayout, FullScreenFillsAsFarAsFourByThreeAllows) {
  struct Case {
    int w, h;
    Layout want;
  } cases[] = {
      {1024, 768, {0, 0, 1024, 768}},   {1280, 800, {107, 0, 1066, 800}},
      {1366, 768, {171, 0, 1024, 768}}, {1920, 1080, {240, 0, 1440, 1080}},
      {1280, 1024, {0, 32, 1280, 960}}, {640, 480, {0, 0, 640, 480}},
      {390, 844, {0, 276, 389, 292}},  // narrower than the screen: shrunk
  };
  for (const Case& c : cases) {
    const Layout l = filling_layout(c.w, c.h);
    EXPECT_EQ(l.x, c.want.x) << c.w << " x " << c.h;
    EXPECT_EQ(l.y, c.want.y) << c.w << " x " << c.h;
    EXPECT_EQ(l.w, c.want.w) << c.w << " x " << c.h;
    EXPECT_EQ(l.h, c.want.h) << c.w << " x " << c.h;
  }
}

// Every output pixel shows the screen pixel that to_screen gives for it, and
// each screen pixel spans n or n + 1 output pixels when scaling up.
TEST(DesktopLayout, SpreadPictureMapsBackToThePixelsItShows) {
  std::vector<uint32_t> picture(640 * 480);
  for (uint32_t i = 0; i < picture.size(); ++i) picture[i] = i;
  for (const auto& [w, h] :
       {std::pair{1024, 768}, {1066, 800}, {1440, 1080}, {700, 525}, {389, 292}}) {
    const Layout l{0, 0, w, h};
    SpreadScaler scaler;
    scaler.set_size(w, h);
    std::vector<uint32_t> out(static_cast<size_t>(w) * static_cast<size_t>(h), 0xffffffffu);
    const auto rows = scaler.draw(picture.data(), 0, 480, out.data(), static_cast<size_t>(w));
    EXPECT_EQ(rows.first, 0);
    EXPECT_EQ(rows.end, h);
    int wrong = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const auto p = to_screen(l, x + 0.5, y + 0.5);
        wrong += out[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] !=
                 static_cast<uint32_t>(p.y * 640 + p.x);
      }
    }
    EXPECT_EQ(wrong, 0) << w << " x " << h;
    if (w < 640) continue;
    std::vector<int> span(640, 0);
    for (int x = 0; x < w; ++x) ++span[out[static_cast<size_t>(x)]];
    const int n = w / 640;
    for (size_t s = 0; s < span.size(); ++s) {
      EXPECT_TRUE(span[s] == n || span[s] == n + 1) << w << ": column " << s << " " << span[s];
    }
  }
}

// A band of changed rows redraws only the output rows that show them.
TEST(DesktopLayout, SpreadBandCoversTheRowsOfItsScreenRows) {
  std::vector<uint32_t> picture(640 * 480, 7);
  SpreadScaler scaler;
  scaler.set_size(1024, 768);
  std::vector<uint32_t> out(1024 * 768, 0);
  const auto rows = scaler.draw(picture.data(), 100, 101, out.data(), 1024);
  EXPECT_EQ(rows.first, 160);  // row 100 at 1.6 output rows a row
  EXPECT_EQ(rows.end, 162);
  EXPECT_EQ(out[159 * 1024], 0u);
  EXPECT_EQ(out[160 * 1024], 7u);
  EXPECT_EQ(out[161 * 1024 + 1023], 7u);
  EXPECT_EQ(out[162 * 1024], 0u);
}

}  // namespace
