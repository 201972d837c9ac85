// Flood fill and the 8 × 8 text, pixel by pixel.
#include <gtest/gtest.h>

#include "platform/api/graphics.h"
#include "platform/device/fonts.h"
#include "platform/device/screen.h"
#include "tests/api/graphics_testing.h"
#include "tests/support/machine_fixture.h"

namespace {

using namespace graphics_testing;
using GraphicsFill = MachineTest;
using GraphicsText = MachineTest;

TEST_F(GraphicsFill, FillsTheInsideOfAnOutlineAndStopsAtIt) {
  clear_screen();
  setcolor(8);
  rectangle(10, 10, 50, 40);
  setfillstyle(FILL_SOLID, 7);
  floodfill(30, 20, 8);
  EXPECT_EQ(painted(7), box(11, 11, 49, 39));
  EXPECT_EQ(painted(8).size(), 2u * 41 + 2u * 29);
}

TEST_F(GraphicsFill, AOnePixelDiagonalHolds) {
  // A box split by its diagonal: 4-connected filling cannot cross it.
  clear_screen();
  setcolor(8);
  rectangle(100, 100, 140, 140);
  line(100, 100, 140, 140);
  setfillstyle(FILL_SOLID, 7);
  floodfill(130, 105, 8);  // above the diagonal
  const Points filled = painted(7);
  Points upper;
  for (int y = 101; y <= 139; ++y)
    for (int x = y - 100 + 101; x <= 139; ++x) upper.emplace(x, y);
  EXPECT_EQ(filled, upper);
}

TEST_F(GraphicsFill, RegionThatAlreadyHasTheFillColourStillEnds) {
  clear_screen();
  setcolor(8);
  rectangle(10, 10, 30, 30);
  setfillstyle(FILL_SOLID, 0);
  floodfill(20, 20, 8);  // the inside is black already
  EXPECT_EQ(painted(8).size(), 80u);
  setfillstyle(FILL_SOLID, 8);
  floodfill(20, 20, 8);  // fill in the border colour
  EXPECT_EQ(painted(8), box(10, 10, 30, 30));
}

TEST_F(GraphicsFill, BoundedByTheViewportAndSeedRules) {
  struct Case {
    int seed_x, seed_y;
    size_t filled;
  };
  const Case cases[] = {
      {5, 5, 100u * 50 - 41 - 50},  // the open viewport, minus the wall line's pixels
      {-1, 5, 0},                   // seed outside the viewport
      {100, 5, 0},
      {0, 41, 0},  // seed on the border colour
  };
  for (const Case& c : cases) {
    clear_screen();
    setviewport(200, 200, 299, 249, 1);
    setcolor(8);
    line(0, 41, 40, 41);  // a wall the fill goes round
    line(50, 0, 50, 49);  // one that cuts the viewport in two halves
    setfillstyle(FILL_SOLID, 7);
    floodfill(c.seed_x, c.seed_y, 8);
    const Points filled = painted(7);
    EXPECT_EQ(filled, within(filled, 200, 200, 249, 249)) << c.seed_x;
    EXPECT_EQ(filled.size(), c.filled ? 50u * 50 - 41 : 0u) << c.seed_x << "," << c.seed_y;
  }
}

TEST_F(GraphicsFill, WholeScreenFillNeedsNoDeepRecursion) {
  clear_screen();
  setcolor(3);
  for (int x = 0; x < 640; x += 4) line(x, 0, x, 470);  // a comb: long snaking region
  setfillstyle(FILL_SOLID, 9);
  floodfill(2, 2, 3);
  EXPECT_EQ(painted(9).size(), 640u * 480 - 160u * 471);
}

TEST_F(GraphicsText, OnlyGlyphPixelsAreSetEightPixelsApart) {
  clear_screen(2);
  setcolor(12);
  outtextxy(100, 50, "A\x85\x01g");
  const unsigned char codes[] = {'A', 0x85, 0x01, 'g'};
  for (int i = 0; i < 4; ++i)
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col) {
        const bool set = platform::kFont8x8[codes[i]][row] & (0x80u >> col);
        EXPECT_EQ(platform::screen().pixel(100 + 8 * i + col, 50 + row), set ? 12 : 2)
            << i << ":" << row << "," << col;
      }
  EXPECT_EQ(painted(12).size() + painted(2).size(), 640u * 480);
}

TEST_F(GraphicsText, TextIsCutAtTheViewportEdges) {
  clear_screen();
  setviewport(100, 100, 119, 111, 1);
  setcolor(15);
  outtextxy(-4, -3, "\xDB\xDB\xDB\xDB");  // full blocks: every glyph pixel set
  EXPECT_EQ(painted(15), within(box(96, 97, 96 + 31, 104), 100, 100, 119, 111));
}

TEST_F(GraphicsText, FontsHoldACodePage437GlyphForEveryByte) {
  auto blank = [](const uint8_t* rows, int n) {
    for (int i = 0; i < n; ++i)
      if (rows[i]) return false;
    return true;
  };
  for (int c = 0; c < 256; ++c) {
    const bool should_be_blank = c == 0x00 || c == 0x20 || c == 0xFF;
    EXPECT_EQ(blank(platform::kFont8x8[c], 8), should_be_blank) << "8x8 byte " << c;
    EXPECT_EQ(blank(platform::kFont8x16[c], 16), should_be_blank) << "8x16 byte " << c;
  }
  // 0x85 is "à": an "a" with something above it.
  const uint8_t* a = platform::kFont8x16[static_cast<uint8_t>('a')];
  const uint8_t* a_grave = platform::kFont8x16[0x85];
  EXPECT_NE(std::vector<uint8_t>(a, a + 16), std::vector<uint8_t>(a_grave, a_grave + 16));
  EXPECT_EQ(std::vector<uint8_t>(a + 8, a + 16), std::vector<uint8_t>(a_grave + 8, a_grave + 16));
  // The full block fills its whole cell.
  for (int row = 0; row < 8; ++row) EXPECT_EQ(platform::kFont8x8[0xDB][row], 0xFF);
}

}  // namespace
