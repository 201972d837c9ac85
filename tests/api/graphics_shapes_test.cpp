// Bars, rectangles, lines, circles and discs, pixel by pixel, clipped to the
// viewport and safe for any coordinates.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "platform/api/graphics.h"
#include "platform/device/screen.h"
#include "tests/api/graphics_testing.h"
#include "tests/support/machine_fixture.h"

namespace {

using namespace graphics_testing;
using GraphicsShapes = MachineTest;

// Draws shapes on a cleared screen and compares the painted points with boxes, reference walks or
// an unclipped drawing of the same shape. Viewport, colour and fill are set before each drawing,
// and coordinates count from the viewport's origin while the expected points are screen positions.
// A separate group of helpers snapshots the palette around extreme coordinates, to show that no
// drawing call disturbed it. The four numbers are used for bars, viewports and line ends alike, so
// left may exceed right and top may exceed bottom.
struct Rect {
  int left, top, right, bottom;
};

TEST_F(GraphicsShapes, BarFillsCornersInclusiveInAnyCornerOrder) {
  for (const Rect& r : {Rect{10, 20, 30, 25}, Rect{30, 20, 10, 25}, Rect{10, 25, 30, 20},
                        Rect{30, 25, 10, 20}, Rect{5, 5, 5, 5}}) {
    clear_screen();
    setfillstyle(FILL_SOLID, 9);
    bar(r.left, r.top, r.right, r.bottom);
    // Sorting the corners gives one expected box for all orders; equal corners such as (5, 5)
    // still paint one pixel.
    EXPECT_EQ(painted(9), box(std::min(r.left, r.right), std::min(r.top, r.bottom),
                              std::max(r.left, r.right), std::max(r.top, r.bottom)))
        << r.left << "," << r.top << "," << r.right << "," << r.bottom;
  }
}

TEST_F(GraphicsShapes, EveryShapeIsClippedToTheViewportAtEachEdge) {
  // Each shape straddles one edge of the viewport (100,100)-(199,149), drawn in
  // viewport coordinates; the clipped result is the unclipped one cut to it.
  const std::vector<std::pair<std::string, std::function<void()>>> shapes = {
      {"bar left", [] { bar(-20, 10, 20, 30); }},
      {"bar right", [] { bar(80, 10, 130, 30); }},
      {"bar top", [] { bar(10, -20, 30, 20); }},
      {"bar bottom", [] { bar(10, 40, 30, 90); }},
      {"rectangle all", [] { rectangle(-5, -5, 104, 54); }},
      {"rectangle corner", [] { rectangle(90, 40, 120, 70); }},
      {"line across", [] { line(-50, -13, 150, 71); }},
      {"line steep", [] { line(37, -40, 61, 90); }},
      {"circle left", [] { circle(3, 25, 20); }},
      {"circle corner", [] { circle(99, 49, 30); }},
      {"disc top", [] { pieslice(50, -3, 0, 360, 15); }},
      {"disc around", [] { pieslice(50, 25, 0, 360, 200); }},
      {"text right", [] { outtextxy(90, 20, "Ab"); }},
      {"text bottom", [] { outtextxy(20, 45, "Ab"); }},
  };
  // Each shape is drawn twice, first with clipping off to get its full set of points, then with
  // clipping on. Line and fill share colour 12, so painted(12) finds the shape whichever of the
  // two it uses.
  for (const auto& [name, draw] : shapes) {
    clear_screen();
    setviewport(100, 100, 199, 149, 0);
    setcolor(12);
    setfillstyle(FILL_SOLID, 12);
    draw();
    const Points unclipped = painted(12);

    clear_screen();
    setviewport(100, 100, 199, 149, 1);
    setcolor(12);
    setfillstyle(FILL_SOLID, 12);
    draw();
    EXPECT_EQ(painted(12), within(unclipped, 100, 100, 199, 149)) << name;
    // A shape lying wholly inside would pass without testing the cut. The first bar covers screen
    // columns 80 to 120, for example, and must lose 80 to 99.
    EXPECT_NE(within(unclipped, 100, 100, 199, 149), unclipped) << name << " should cross an edge";
  }
}

TEST_F(GraphicsShapes, ViewportOffTheScreenClipsToTheScreenToo) {
  struct Case {
    Rect viewport;
    int clip;
    Rect expected;  // screen pixels a huge bar paints; left > right: none
  };
  // The bar starts at the viewport's origin and runs far past the screen, so what it paints is the
  // viewport cut to the screen. With origin (-100, -50) it starts off the screen and still fills 0
  // to 20 by 0 to 10. In the last case clipping is off, and the screen's own edges must still
  // hold.
  const Case cases[] = {
      {{600, 400, 800, 600}, 1, {600, 400, 639, 479}},
      {{-100, -50, 20, 10}, 1, {0, 0, 20, 10}},
      {{700, 10, 900, 20}, 1, {1, 0, 0, 0}},
      {{-300, -300, -200, -200}, 1, {1, 0, 0, 0}},
      {{50, 60, 40, 70}, 1, {1, 0, 0, 0}},  // inverted: nothing is inside it
      {{600, 400, 800, 600}, 0, {600, 400, 639, 479}},
  };
  for (const Case& c : cases) {
    clear_screen();
    setviewport(c.viewport.left, c.viewport.top, c.viewport.right, c.viewport.bottom, c.clip);
    setfillstyle(FILL_SOLID, 5);
    bar(0, 0, 100000, 100000);
    const Rect& e = c.expected;
    EXPECT_EQ(painted(5), e.left > e.right ? Points{} : box(e.left, e.top, e.right, e.bottom))
        << c.viewport.left << "," << c.viewport.top << " clip " << c.clip;
  }
}

TEST_F(GraphicsShapes, ClipOffKeepsTheOriginButDrawsOutsideTheViewport) {
  clear_screen();
  setviewport(100, 100, 199, 149, 0);
  setfillstyle(FILL_SOLID, 7);
  bar(-10, -10, 5, 5);
  // The origin still applies with clipping off: -10 + 100 = 90 and 5 + 100 = 105.
  EXPECT_EQ(painted(7), box(90, 90, 105, 105));
  setcolor(8);
  putpixel(-100, -100, 8);
  // Reading follows the same rule as writing, so (-100, -100) reaches screen pixel (0, 0).
  EXPECT_EQ(getpixel(-100, -100), 8u);
  EXPECT_EQ(platform::screen().pixel(0, 0), 8);
}

// What the screen holds beside its pixels, read through what it shows: which
// hardware colour each index shows, and every hardware colour. Once every
// hardware colour is made distinct, a stray byte in either table changes what
// this reads. A sanitizer does not see such a byte: it stays inside the screen.
struct Palette {
  // Holds the colour each index shows through its current mapping, so a changed mapping or a
  // changed hardware colour can alter it.
  std::array<platform::Rgb6, platform::kColours> of_index{};
  // Holds the colours by hardware number, including those no index points at.
  std::array<platform::Rgb6, platform::kHardwareColours> hardware{};
};

bool same(platform::Rgb6 a, platform::Rgb6 b) {
  return a.r == b.r && a.g == b.g && a.b == b.b;
}

// Must run before read_palette(), which recognises a hardware colour by its levels alone. Red
// takes the remainder and green the quotient, so number 70 becomes red 6, green 1, and both levels
// stay within six bits.
void make_hardware_colours_distinct() {
  for (int n = 0; n < platform::kHardwareColours; ++n) {
    platform::screen().set_hardware_colour(
        n, {static_cast<uint8_t>(n % 64), static_cast<uint8_t>(n / 64), 0});
  }
}

// Reads every hardware colour through index 15, then shows on it again the one
// it showed.
Palette read_palette() {
  platform::Screen& s = platform::screen();
  Palette p;
  // The indices are read first, because the loop below points index 15 at one hardware colour
  // after another.
  for (int i = 0; i < platform::kColours; ++i)
    p.of_index[static_cast<size_t>(i)] = s.colour_of_index(i);
  int shown_by_15 = -1;
  for (int n = 0; n < platform::kHardwareColours; ++n) {
    s.map_index(15, n);
    p.hardware[static_cast<size_t>(n)] = s.colour_of_index(15);
    // The match finds which hardware colour index 15 showed at the start. If two were equal the
    // last would win and the mapping might not be restored, hence the need for distinct colours.
    if (same(p.hardware[static_cast<size_t>(n)], p.of_index[15])) shown_by_15 = n;
  }
  if (shown_by_15 >= 0) s.map_index(15, shown_by_15);
  // Remapping index 15 marks the palette as changed; clearing the marks lets a later check report
  // only what the drawing calls did.
  s.clear_dirty();
  return p;
}

// Compares both levels, so a failure names the index or the hardware colour that moved.
void expect_same(const Palette& now, const Palette& before) {
  for (size_t i = 0; i < now.of_index.size(); ++i)
    EXPECT_TRUE(same(now.of_index[i], before.of_index[i]))
        << "index " << i << " shows another colour";
  for (size_t n = 0; n < now.hardware.size(); ++n)
    EXPECT_TRUE(same(now.hardware[n], before.hardware[n])) << "hardware colour " << n << " changed";
}

TEST_F(GraphicsShapes, HostileCoordinatesStayOnTheScreen) {
  constexpr int kLimits[] = {INT_MIN, -32768, -32767, -1, 0, 639, 32767, 32768, INT_MAX};
  const Rect viewports[] = {{0, 0, 639, 479},
                            {24, 124, 616, 456},
                            {-32768, -32768, 32767, 32767},
                            {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
                            {INT_MAX, INT_MAX, INT_MIN, INT_MIN},
                            {620, 470, 32767, 32767}};
  static uint8_t block[64];
  // A 6 × 6 image takes 36 + 4 = 40 bytes, which fits the 64-byte block put back in the loop.
  getimage(0, 0, 5, 5, block);
  make_hardware_colours_distinct();
  // The snapshot comes after the colours are made distinct and before any extreme drawing; it also
  // leaves the palette's change flag clear.
  const Palette before = read_palette();
  for (const Rect& v : viewports) {
    for (int clip : {0, 1}) {
      setviewport(v.left, v.top, v.right, v.bottom, clip);
      // Every pair of limits is tried in each viewport, with clipping off and on, so sums with the
      // origin pass the range of an int in both directions.
      for (int a : kLimits)
        for (int b : kLimits) {
          bar(a, b, ~a, ~b);  // ~ mirrors without overflow
          bar(a, a, b, b);
          rectangle(a, b, b, a);
          line(a, b, b, a);
          line(a, a, b, b);
          line(0, 0, a, b);
          circle(a, b, 32767);
          circle(0, 0, b);
          circle(a, b, INT_MAX);
          pieslice(a, b, 0, 360, 32767);
          pieslice(0, 0, 0, 360, b);
          putpixel(a, b, 3);
          (void)getpixel(a, b);
          outtextxy(a, b, "Xy");
          putimage(a, b, block, PUT_XOR);
          floodfill(a, b, 15);
        }
    }
  }
  // Every write above stayed among the pixels: the sanitizer build watches the
  // memory around the screen, these checks what lies inside it.
  EXPECT_FALSE(platform::screen().palette_changed());
  // This has to follow the check of palette_changed(), since read_palette() remaps index 15 and
  // then clears that flag.
  expect_same(read_palette(), before);
}

TEST_F(GraphicsShapes, RectangleIsAOnePixelOutline) {
  for (const Rect& r : {Rect{10, 10, 20, 15}, Rect{20, 15, 10, 10}, Rect{10, 10, 10, 15},
                        Rect{10, 10, 20, 10}, Rect{10, 10, 11, 11}}) {
    clear_screen();
    setcolor(6);
    rectangle(r.left, r.top, r.right, r.bottom);
    const int l = std::min(r.left, r.right), rt = std::max(r.left, r.right);
    const int t = std::min(r.top, r.bottom), b = std::max(r.top, r.bottom);
    Points ring = box(l, t, rt, b);
    // The inside exists only when both sides span at least three pixels. From 10 to 11 it would
    // run from 11 to 10, so the whole box is outline.
    if (rt - l >= 2 && b - t >= 2)
      for (const Point& p : box(l + 1, t + 1, rt - 1, b - 1)) ring.erase(p);
    EXPECT_EQ(painted(6), ring) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
  }
}

TEST_F(GraphicsShapes, LinesAreBresenhamWithBothEnds) {
  // The first four are two lines drawn from either end. From (10, 10) to (50, 20) the exact height
  // at column 12 is 10.5, a tie that may fall differently depending on the starting end.
  const Rect lines[] = {{10, 10, 50, 20}, {50, 20, 10, 10}, {10, 10, 20, 50}, {20, 50, 10, 10},
                        {10, 50, 50, 10}, {10, 10, 40, 40}, {30, 30, 30, 30}, {5, 7, 105, 7},
                        {9, 100, 9, 3},   {0, 0, 3, 1},     {0, 0, 1, 2},     {100, 100, 97, 101}};
  for (const Rect& l : lines) {
    clear_screen();
    setcolor(10);
    line(l.left, l.top, l.right, l.bottom);
    Points expected;
    reference_line(l.left, l.top, l.right, l.bottom, Collect{&expected, 0, 0, 639, 479});
    EXPECT_EQ(painted(10), expected)
        << l.left << "," << l.top << " to " << l.right << "," << l.bottom;
    // The ends are checked on the screen itself, independently of the reference walk.
    EXPECT_EQ(platform::screen().pixel(l.left, l.top), 10);
    EXPECT_EQ(platform::screen().pixel(l.right, l.bottom), 10);
  }
}

TEST_F(GraphicsShapes, LongClippedLinesMatchTheWholeLineCutToTheViewport) {
  // The device visits only the visible steps; the reference walks every one.
  const Rect lines[] = {{-31700, -29840, 32300, 30160}, {32300, 261, -31700, 59},
                        {-700, 32767, 1300, -32447},    {295, -32768, 305, 32767},
                        {-32468, 32460, 33068, -32140}, {-32768, 160, 32767, 161}};
  for (const Rect& l : lines) {
    clear_screen();
    setviewport(24, 124, 616, 456, 1);
    setcolor(11);
    line(l.left, l.top, l.right, l.bottom);
    Points expected;
    // The reference works in screen coordinates, so the origin (24, 124) is added here, in 64 bits
    // to keep large ends from overflowing.
    reference_line(int64_t{l.left} + 24, int64_t{l.top} + 124, int64_t{l.right} + 24,
                   int64_t{l.bottom} + 124, Collect{&expected, 24, 124, 616, 456});
    // Without this, a line that missed the viewport would pass by comparing two empty sets.
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(painted(11), expected)
        << l.left << "," << l.top << " to " << l.right << "," << l.bottom;
  }
}

TEST_F(GraphicsShapes, CirclesAreMidpointCirclesCutToTheViewport) {
  struct Case {
    int x, y, r;
  };
  // Small, viewport-filling, and huge ones whose arc merely crosses the viewport.
  const Case cases[] = {{300, 160, 1},       {300, 160, 2},         {300, 160, 7},
                        {300, 160, 50},      {296, 166, 300},       {-20000, 160, 20100},
                        {300, 25000, 24900}, {30000, 30000, 42200}, {-1000, -1000, 1500}};
  for (const Case& c : cases) {
    clear_screen();
    setviewport(24, 124, 616, 456, 1);
    setcolor(8);
    circle(c.x, c.y, c.r);
    Points expected;
    reference_circle(int64_t{c.x} + 24, int64_t{c.y} + 124, c.r,
                     Collect{&expected, 24, 124, 616, 456});
    // An empty expectation would mean the circle missed the viewport and the comparison proved
    // nothing.
    EXPECT_FALSE(expected.empty()) << c.r;
    EXPECT_EQ(painted(8), expected) << c.x << "," << c.y << " r " << c.r;
  }
}

TEST_F(GraphicsShapes, CircleIsEightWaySymmetricOnePixelThick) {
  for (int r : {3, 10, 33, 100}) {
    clear_screen();
    setcolor(4);
    circle(320, 240, r);
    const Points p = painted(4);
    for (const Point& q : p) {
      const int dx = q.first - 320, dy = q.second - 240;
      // Four mirrors are enough for eight-way symmetry: every painted point is tested, so the
      // remaining ones follow by applying these in turn.
      for (const Point& m : {Point{-dx, dy}, Point{dx, -dy}, Point{dy, dx}, Point{-dy, -dx}})
        EXPECT_TRUE(p.count({320 + m.first, 240 + m.second})) << r << ": " << dx << "," << dy;
      // One pixel thick: no point has the pixel further out along its own axis
      // both horizontally and vertically.
      const int ox = dx > 0 ? 1 : dx < 0 ? -1 : 0, oy = dy > 0 ? 1 : dy < 0 ? -1 : 0;
      EXPECT_FALSE(p.count({q.first + ox, q.second}) && p.count({q.first, q.second + oy}) && ox &&
                   oy);
    }
    // The outline must reach exactly r to the right and upwards; symmetry carries this to the left
    // and bottom.
    EXPECT_TRUE(p.count({320 + r, 240}) && p.count({320, 240 - r}));
  }
}

TEST_F(GraphicsShapes, RadiusZeroIsOnePixelAndNegativeIsNothing) {
  clear_screen();
  setcolor(14);
  circle(50, 60, 0);
  EXPECT_EQ(painted(14), (Points{{50, 60}}));
  clear_screen();
  // Counting writes also catches pixels painted in the background colour, which a search by colour
  // would miss.
  const uint64_t before = platform::screen().pixels_written();
  circle(50, 60, -1);
  circle(50, 60, -32768);
  pieslice(50, 60, 0, 360, -5);
  EXPECT_EQ(platform::screen().pixels_written(), before);
}

TEST_F(GraphicsShapes, HugeCirclesAroundTheViewportWriteNothing) {
  setviewport(24, 124, 616, 456, 1);
  const uint64_t before = platform::screen().pixels_written();
  // The viewport's farthest corner is about 345 pixels from (300, 170), so outlines with a radius
  // of 32000 or more pass entirely outside it. A write here would mean a coordinate had wrapped
  // round.
  for (int r = 32000; r <= 32767; ++r) circle(300, 170, r);
  circle(300, 170, INT_MAX);
  // Here the radius is small but the centre is extreme, so adding the origin to INT_MAX is what
  // gets tested.
  circle(INT_MIN, INT_MAX, 5);
  EXPECT_EQ(platform::screen().pixels_written(), before);
}

TEST_F(GraphicsShapes, PiesliceIsADiscInTheFillColourInsideTheOutline) {
  for (int r : {1, 4, 12, 60}) {
    clear_screen();
    setcolor(3);
    // The circle is drawn alone first, to learn which pixels the disc must leave in the line
    // colour.
    circle(200, 200, r);
    const Points ring = painted(3);

    clear_screen();
    setcolor(3);
    setfillstyle(FILL_SOLID, 13);
    pieslice(200, 200, 0, 360, r);
    EXPECT_EQ(painted(3), ring) << r;
    // The fill covers each row strictly between the outline's outermost pixels.
    Points inside;
    for (int y = 200 - r; y <= 200 + r; ++y) {
      // Each row from 200 - r to 200 + r meets the outline, so both limits are replaced before lo
      // + 1 is computed; with INT_MAX still in place that sum would overflow.
      int lo = INT_MAX, hi = INT_MIN;
      for (const Point& q : ring)
        if (q.second == y) lo = std::min(lo, q.first), hi = std::max(hi, q.first);
      // Near the top and bottom the outline runs along a row for several pixels, so ring pixels
      // between the two limits are left out of the expected fill.
      for (int x = lo + 1; x < hi; ++x)
        if (!ring.count({x, y})) inside.emplace(x, y);
    }
    EXPECT_EQ(painted(13), inside) << r;
  }
}

}  // namespace
