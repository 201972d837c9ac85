// The framed panel and the emblem, pixel by pixel.
#include <gtest/gtest.h>

#include <vector>

#include "graph/graph.h"
#include "platform/api/graphics.h"
#include "platform/device/screen.h"
#include "tests/support/machine_fixture.h"

namespace {

using Frame = std::vector<uint8_t>;

Frame frame() {
  Frame f;
  for (int y = 0; y < platform::kScreenHeight; ++y) {
    for (int x = 0; x < platform::kScreenWidth; ++x) f.push_back(platform::screen().pixel(x, y));
  }
  return f;
}

void clear_screen() {
  setfillstyle(FILL_SOLID, 0);
  bar(0, 0, 639, 479);
}

using GraphDrawing = MachineTest;

TEST_F(GraphDrawing, BarraPaintsThreeRingsAroundABlackFieldOverText) {
  setfillstyle(FILL_SOLID, 13);
  bar(90, 90, 210, 160);
  setcolor(12);
  outtextxy(110, 110, "testo sotto");
  const Frame before = frame();

  barra(100, 100, 200, 150);
  EXPECT_EQ(getcolor(), 4);
  for (int y = 80; y < 170; ++y) {
    for (int x = 80; x < 220; ++x) {
      const bool inside = x >= 100 && x <= 200 && y >= 100 && y <= 150;
      int expected = before[static_cast<size_t>(y * 640 + x)];
      if (inside) {
        const int ring = std::min(std::min(x - 100, 200 - x), std::min(y - 100, 150 - y));
        expected = ring == 0 ? 2 : ring == 1 ? 3 : ring == 2 ? 4 : 0;
      }
      ASSERT_EQ(pixel(x, y), expected) << "(" << x << ", " << y << ")";
    }
  }
}

struct Mark {
  int dx, dy;  // from the emblem's (x, y)
  uint8_t colour;
  const char* what;
};

// The emblem's (x, y) is (639, 0), as the main screen draws it.
const Mark kMarks[] = {
    {-5, 17, 8, "outer ring, right"},
    {-6, 17, 7, "inner ring, right"},
    {-7, 17, 0, "black disc, right"},
    {-17, 29, 8, "outer ring, bottom"},
    {-17, 5, 8, "outer ring, top"},
    {-29, 17, 8, "outer ring, left"},
    {-4, 17, 0, "outside the disc"},
    {-17, 24, 0, "black below the shapes"},
    {-22, 14, 0, "black above the tail"},
    {-27, 22, 8, "end of the tail"},
    {-17, 12, 8, "parallelogram, top corner"},
    {-17, 19, 8, "parallelogram, right corner"},
    {-20, 15, 8, "parallelogram, left corner"},
    {-20, 22, 8, "parallelogram, bottom corner"},
    {-15, 17, 8, "joining line"},
    {-10, 12, 8, "second shape, top"},
    {-10, 22, 8, "second shape, bottom right"},
    {-13, 15, 8, "second shape, top left"},
    {-13, 22, 8, "second shape, bottom left"},
    {-12, 22, 8, "second shape, bottom edge"},
    {-18, 14, 7, "parallelogram filled"},
    {-18, 18, 7, "parallelogram filled low"},
    {-19, 20, 7, "parallelogram filled, bottom"},
    {-11, 14, 7, "second shape filled"},
    {-12, 20, 7, "second shape filled low"},
    {-11, 21, 7, "second shape filled, bottom"},
    {-16, 17, 0, "between the shapes, above the join"},
};

TEST_F(GraphDrawing, SigilloDrawsDiscsLinesAndFilledShapes) {
  sigillo(639, 0);
  for (const Mark& m : kMarks) {
    EXPECT_EQ(pixel(639 + m.dx, m.dy), m.colour) << m.what;
  }
  EXPECT_EQ(getcolor(), 8);
  // Nothing outside its square.
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (x >= 610 && x <= 634 && y >= 5 && y <= 29) continue;
      ASSERT_EQ(pixel(x, y), 0) << "(" << x << ", " << y << ")";
    }
  }
}

TEST_F(GraphDrawing, SigilloAtTheOriginStandsForTheBottomRightCorner) {
  sigillo(0, 0);
  const Frame origin = frame();
  clear_screen();
  sigillo(640, 450);
  EXPECT_TRUE(frame() == origin);
  EXPECT_EQ(pixel(623, 479), 8) << "the disc touches the bottom row";
  EXPECT_EQ(pixel(623, 474), 0) << "the black disc below its centre";

  clear_screen();
  const Frame empty = frame();
  sigillo(0, 5);
  EXPECT_TRUE(frame() == empty) << "left of the screen, nothing shows";
}

TEST_F(GraphDrawing, SigilloIsTheSameEmblemWherever) {
  sigillo(639, 0);
  std::vector<uint8_t> corner;
  for (int y = 5; y <= 29; ++y)
    for (int x = 610; x <= 634; ++x) corner.push_back(pixel(x, y));
  clear_screen();
  sigillo(300, 200);
  std::vector<uint8_t> middle;
  for (int y = 205; y <= 229; ++y)
    for (int x = 271; x <= 295; ++x) middle.push_back(pixel(x, y));
  EXPECT_EQ(corner, middle);
}

}  // namespace
