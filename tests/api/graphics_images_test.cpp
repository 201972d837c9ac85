// Screen images: sizes, capture, copy and exclusive-or puts, clipping, and
// blocks that are never read or written past their size.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "platform/api/graphics.h"
#include "platform/device/screen.h"
#include "tests/api/graphics_testing.h"
#include "tests/support/machine_fixture.h"

namespace {

using namespace graphics_testing;
using GraphicsImages = MachineTest;

// Captures blocks from known pictures, puts them back, and compares the screen with an expected
// copy or set of points. Blocks come from take(), which sizes the buffer with imagesize() before
// getimage() fills it: a 4-byte header, then one byte per pixel. Any viewport must be set before a
// capture or put, because both count from its origin.
std::vector<uint8_t> screen_copy() {
  std::vector<uint8_t> s;
  for (int y = 0; y < platform::kScreenHeight; ++y)
    for (int x = 0; x < platform::kScreenWidth; ++x) s.push_back(platform::screen().pixel(x, y));
  return s;
}

// A busy picture so that every pixel of a block matters.
void paint_pattern() {
  // The mask keeps colours within 0 to 15: at (10, 1) the sum is 70 + 3 + 2 = 75, giving 11.
  for (int y = 0; y < platform::kScreenHeight; ++y)
    for (int x = 0; x < platform::kScreenWidth; ++x) putpixel(x, y, (x * 7 + y * 3 + x / 5) & 15);
}

// A block of exactly imagesize bytes, so the sanitizer sees any overrun.
std::vector<uint8_t> take(int l, int t, int r, int b) {
  std::vector<uint8_t> block(imagesize(l, t, r, b));
  getimage(l, t, r, b, block.data());
  return block;
}

TEST_F(GraphicsImages, ImagesizeIsHeaderPlusOneBytePerPixelOrZero) {
  struct Case {
    int l, t, r, b;
    uint16_t size;
  };
  // Corners are inclusive and may be swapped: 10 to 19 by 10 to 14 is 10 × 5 + 4 = 54. The total
  // must fit 16 bits, so a 65531-pixel row gives 65535, while one more pixel gives 0.
  const Case cases[] = {
      {0, 0, 0, 0, 5},          {10, 10, 19, 14, 54}, {19, 14, 10, 10, 54},
      {0, 0, 254, 255, 65284},  {0, 0, 255, 255, 0},  {0, 0, 65530, 0, 65535},
      {0, 0, 65531, 0, 0},      {0, 0, 639, 479, 0},  {INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0},
      {-32768, 0, 32767, 0, 0}, {0, 0, 0, 65534, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(imagesize(c.l, c.t, c.r, c.b), c.size) << c.l << "," << c.t << "," << c.r;
}

TEST_F(GraphicsImages, CopyRestoresExactlyAndXorTwiceRestores) {
  paint_pattern();
  const std::vector<uint8_t> block = take(100, 80, 299, 230);
  const std::vector<uint8_t> original = screen_copy();

  setfillstyle(FILL_SOLID, 6);
  // The bar reaches at least 10 pixels past the block on each side, so a put that writes too much
  // or too little shows up.
  bar(90, 70, 320, 240);
  putimage(100, 80, block.data(), PUT_COPY);
  std::vector<uint8_t> expected = original;
  for (int y = 70; y <= 240; ++y)
    for (int x = 90; x <= 320; ++x)
      if (x < 100 || x > 299 || y < 80 || y > 230) expected[static_cast<size_t>(y * 640 + x)] = 6;
  EXPECT_EQ(screen_copy(), expected);

  paint_pattern();
  putimage(100, 80, block.data(), PUT_XOR);
  EXPECT_EQ(platform::screen().pixel(100, 80), 0);  // a picture XOR itself is black
  // The pattern has colour 0 elsewhere as well, so only points inside the block are compared.
  EXPECT_EQ(within(painted(0), 100, 80, 299, 230), box(100, 80, 299, 230));
  putimage(100, 80, block.data(), PUT_XOR);
  EXPECT_EQ(screen_copy(), original);
}

TEST_F(GraphicsImages, XorCombinesColourIndicesBitwise) {
  clear_screen(0b1010);
  setfillstyle(FILL_SOLID, 0b0110);
  bar(0, 0, 3, 3);
  const std::vector<uint8_t> block = take(0, 0, 3, 3);
  putimage(10, 10, block.data(), PUT_XOR);
  EXPECT_EQ(painted(0b1100), box(10, 10, 13, 13));
}

TEST_F(GraphicsImages, ImagesAreTakenAndPutInViewportCoordinates) {
  paint_pattern();
  const std::vector<uint8_t> whole = take(50, 60, 69, 79);
  setviewport(50, 60, 200, 200, 1);
  const std::vector<uint8_t> relative = take(0, 0, 19, 19);
  EXPECT_EQ(relative, whole);
  clear_screen();
  setviewport(50, 60, 200, 200, 1);
  putimage(10, 10, whole.data(), PUT_COPY);
  setviewport(0, 0, 639, 479, 1);
  // Viewport position (10, 10) with origin (50, 60) is screen position (60, 70).
  const std::vector<uint8_t> moved = take(60, 70, 79, 89);
  EXPECT_EQ(moved, whole);
}

TEST_F(GraphicsImages, PixelsOffTheScreenAreStoredAsZero) {
  clear_screen(9);
  const std::vector<uint8_t> block = take(-2, 478, 1, 481);  // 4 × 4 across the corner
  ASSERT_EQ(block.size(), 20u);
  // Columns -2 and -1 and rows 480 and 481 lie off the screen, leaving a 2 × 2 visible part at the
  // top right of the block.
  const uint8_t expected[16] = {0, 0, 9, 9, 0, 0, 9, 9, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(block.data() + 4, expected, 16), 0);
}

TEST_F(GraphicsImages, PutIsClippedToTheViewport) {
  clear_screen(5);
  const std::vector<uint8_t> block = take(0, 0, 29, 29);
  clear_screen();
  setviewport(100, 100, 149, 139, 1);
  // The 30 × 30 block crosses the top left corner, right edge, bottom edge and bottom left corner
  // of a 50 × 40 viewport.
  for (const auto& [x, y] :
       {std::pair{-10, -10}, std::pair{40, 5}, std::pair{5, 30}, std::pair{-20, 25}})
    putimage(x, y, block.data(), PUT_COPY);
  const Points p = painted(5);
  EXPECT_EQ(p, within(p, 100, 100, 149, 139));
  EXPECT_TRUE(p.count({100, 100}) && p.count({149, 105}) && p.count({105, 139}) &&
              p.count({100, 139}));
  // Adding the viewport's origin to INT_MAX would overflow an int; positions this far out must
  // paint nothing.
  putimage(INT_MAX, INT_MIN, block.data(), PUT_XOR);
  putimage(-32768, 32767, block.data(), PUT_COPY);
  EXPECT_EQ(painted(5), p);
}

TEST_F(GraphicsImages, BlocksWithImpossibleHeadersAreLeftAlone) {
  clear_screen();
  const std::vector<uint8_t> before = screen_copy();
  for (const auto& [w, h] :
       {std::pair<uint16_t, uint16_t>{65535, 65535}, {256, 256}, {0, 10}, {10, 0}}) {
    // Only four pixel bytes follow the header, so believing a size such as 256 × 256 would read
    // past the array.
    uint8_t block[8] = {};
    std::memcpy(block, &w, 2);
    std::memcpy(block + 2, &h, 2);
    std::memset(block + 4, 15, 4);
    putimage(0, 0, block, PUT_COPY);
  }
  EXPECT_EQ(screen_copy(), before);
  // Too large to describe: nothing is written into the caller's memory.
  uint8_t guard[4] = {1, 2, 3, 4};
  getimage(0, 0, 639, 479, guard);
  EXPECT_EQ(guard[0] + guard[1] + guard[2] + guard[3], 10);
}

}  // namespace
