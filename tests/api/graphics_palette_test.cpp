// The two palette levels: index → hardware colour → 6-bit red, green, blue.
#include <gtest/gtest.h>

#include "platform/api/graphics.h"
#include "platform/device/screen.h"
#include "tests/support/machine_fixture.h"

namespace {

using GraphicsPalette = MachineTest;
using platform::Rgb6;

// Changes one palette level at a time and checks the colour an index finally shows.
// setrgbpalette() rewrites a hardware colour, while setpalette() points an index at another one;
// colour_of_index() follows both steps and same() compares the three channels. The last test
// instead watches the change flag, which has to be cleared before each call.
bool same(Rgb6 a, Rgb6 b) {
  return a.r == b.r && a.g == b.g && a.b == b.b;
}

TEST_F(GraphicsPalette, StartsWithTheSixteenPcColoursIndexJOnHardwareJ) {
  const Rgb6 expected[16] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                             {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                             {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                             {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
  for (int i = 0; i < 16; ++i)
    EXPECT_TRUE(same(platform::screen().colour_of_index(i), expected[i])) << i;
  const auto rgb8 = platform::screen().palette_rgb8();
  EXPECT_EQ(rgb8[1].b, 170);  // 42 → round(42 × 255 / 63)
  EXPECT_EQ(rgb8[8].r, 85);
  EXPECT_EQ(rgb8[15].g, 255);
}

TEST_F(GraphicsPalette, TwoLevelsIndexThroughHardwareColour) {
  // Index 3 still points at hardware colour 3, so the new levels show at once.
  setrgbpalette(3, 10, 20, 30);
  EXPECT_TRUE(same(platform::screen().colour_of_index(3), {10, 20, 30}));
  setrgbpalette(200, 1, 2, 3);  // a hardware colour no index shows yet
  EXPECT_TRUE(same(platform::screen().colour_of_index(3), {10, 20, 30}));
  setpalette(3, 200);
  EXPECT_TRUE(same(platform::screen().colour_of_index(3), {1, 2, 3}));
  setpalette(5, 200);  // two indices on one hardware colour change together
  setrgbpalette(200, 63, 0, 63);
  EXPECT_TRUE(same(platform::screen().colour_of_index(5), {63, 0, 63}));
  EXPECT_TRUE(same(platform::screen().colour_of_index(3), {63, 0, 63}));
  // Pointing index 3 elsewhere did not alter hardware colour 3, which still holds 10, 20, 30.
  setpalette(3, 3);
  EXPECT_TRUE(same(platform::screen().colour_of_index(3), {10, 20, 30}));
}

TEST_F(GraphicsPalette, LevelsKeepSixBitsAndOutOfRangeChangesNothing) {
  // Only the low six bits count: 71 becomes 7, and both 255 and -1 become 63.
  setrgbpalette(4, 64 + 7, 255, -1);
  EXPECT_TRUE(same(platform::screen().colour_of_index(4), {7, 63, 63}));
  const Rgb6 before[2] = {platform::screen().colour_of_index(0),
                          platform::screen().colour_of_index(15)};
  // Hardware colours run from 0 to 255 and indices from 0 to 15; each call steps just outside one
  // range.
  setrgbpalette(-1, 1, 1, 1);
  setrgbpalette(256, 1, 1, 1);
  setpalette(16, 0);
  setpalette(-1, 0);
  setpalette(0, 256);
  EXPECT_TRUE(same(platform::screen().colour_of_index(0), before[0]));
  EXPECT_TRUE(same(platform::screen().colour_of_index(15), before[1]));
}

TEST_F(GraphicsPalette, ChangesAreMarkedForTheNextPresent) {
  platform::screen().clear_dirty();
  setrgbpalette(9, 1, 2, 3);
  EXPECT_TRUE(platform::screen().palette_changed());
  platform::screen().clear_dirty();
  // Index 9 already shows hardware colour 9, yet the call must still set the flag.
  setpalette(9, 9);
  EXPECT_TRUE(platform::screen().palette_changed());
}

}  // namespace
