// The standard palette and the ramps, read back from the video memory.
#include <gtest/gtest.h>

#include <array>

#include "graph/graph.h"
#include "platform/api/graphics.h"
#include "platform/device/screen.h"
#include "tests/support/machine_fixture.h"

namespace {

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Rgb shown(int index) {
  const platform::Rgb6 c = platform::screen().colour_of_index(index);
  return {c.r, c.g, c.b};
}

std::array<Rgb, 16> all_shown() {
  std::array<Rgb, 16> a{};
  for (int i = 0; i < 16; ++i) a[static_cast<size_t>(i)] = shown(i);
  return a;
}

const std::array<Rgb, 16> kStandard = {{{0, 0, 0},
                                        {20, 20, 20},
                                        {30, 30, 30},
                                        {42, 42, 42},
                                        {63, 63, 63},
                                        {40, 0, 0},
                                        {63, 0, 0},
                                        {0, 40, 0},
                                        {0, 63, 0},
                                        {0, 0, 40},
                                        {0, 0, 63},
                                        {40, 40, 0},
                                        {63, 63, 0},
                                        {40, 0, 40},
                                        {63, 0, 63},
                                        {45, 45, 45}}};

class GraphPalette : public MachineTest {
 protected:
  // Every index pointed at another hardware colour, so that a missing
  // setpalette(j, j) shows.
  static void scramble() {
    for (int i = 0; i < 16; ++i) setpalette(i, 15 - i);
  }
};

TEST_F(GraphPalette, StandardPaletteMapsEveryIndexToItsColour) {
  scramble();
  setcolor(11);
  grafica_palette();
  EXPECT_EQ(all_shown(), kStandard);
  EXPECT_EQ(getcolor(), 11);
}

struct RampCase {
  int iniz, fin;
  int first;
  Rgb at_first, step;  // the entry at first, and the change per entry
};

const RampCase kRamps[] = {
    {0, 4, 0, {3, 3, 3}, {4, 4, 4}},
    {6, 8, 1, {59, 7, 0}, {-4, 4, 0}},
    {6, 10, 1, {59, 0, 7}, {-4, 0, 4}},
    {8, 10, 1, {0, 59, 7}, {0, -4, 4}},
};

TEST_F(GraphPalette, EveryRampReadsBack) {
  for (const RampCase& c : kRamps) {
    SCOPED_TRACE(testing::Message() << "ramp " << c.iniz << ", " << c.fin);
    grafica_palette();
    scramble();
    if (c.first > 0) setpalette(0, 0);  // index 0 keeps showing its own black
    const std::array<Rgb, 16> before = all_shown();
    grafica_palette(c.iniz, c.fin);
    for (int j = 0; j < 16; ++j) {
      const int n = j - c.first;
      const Rgb expected = j < c.first
                               ? before[static_cast<size_t>(j)]
                               : Rgb{c.at_first.r + n * c.step.r, c.at_first.g + n * c.step.g,
                                     c.at_first.b + n * c.step.b};
      EXPECT_EQ(shown(j), expected) << "entry " << j;
    }
  }
  EXPECT_EQ(shown(15), (Rgb{0, 3, 63}));
}

TEST_F(GraphPalette, OtherPairsChangeNothingAndZeroZeroIsStandard) {
  grafica_palette(6, 8);
  const std::array<Rgb, 16> ramp = all_shown();
  for (const auto& pair : {std::array<int, 2>{4, 0}, {6, 6}, {8, 6}, {10, 8}, {0, 10}, {-1, 4}}) {
    grafica_palette(pair[0], pair[1]);
    EXPECT_EQ(all_shown(), ramp) << pair[0] << ", " << pair[1];
  }
  scramble();
  grafica_palette(0, 0);
  EXPECT_EQ(all_shown(), kStandard);
}

}  // namespace
