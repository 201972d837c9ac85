// The pop-up panel: its limits and title origin, its look, and the screen it
// puts back or leaves.
#include <algorithm>

#include "platform/device/mouse_driver.h"
#include "tests/toolkit/toolkit_screen.h"
#include "toolkit/fines.h"

namespace {

using SubFinestraTest = ToolkitTest;

// Constructor arguments in the first row, the edges expected after limiting in the second.
struct Placement {
  int16_t mx, my, mx1, my1;
  int16_t minx, miny, maxx, maxy;
};

TEST_F(SubFinestraTest, ConstructorAndInitLimitTheRectangleAndPlaceTheTitle) {
  // The limit is pinned from both sides: 640 and 480 stay, while 641 and 481 drop to 639 and 479.
  const Placement cases[] = {
      {-5, -1, 700, 500, 0, 0, 639, 479},
      {10, 20, 640, 480, 10, 20, 640, 480},
      {-10, 30, 641, 481, 0, 30, 639, 479},
  };
  for (const Placement& c : cases) {
    SCOPED_TRACE(c.mx);
    const char* title = "Titolo";
    const sub_finestra built(c.mx, c.my, c.mx1, c.my1, title);
    // Starts from another rectangle and the default title, so a field that init failed to
    // overwrite would show.
    sub_finestra placed(1, 2, 3, 4);
    EXPECT_STREQ(placed.mtitolo, "Menu");
    placed.init(c.mx, c.my, c.mx1, c.my1, title);
    for (const sub_finestra* p : {&built, static_cast<const sub_finestra*>(&placed)}) {
      EXPECT_EQ(p->mminx, c.minx);
      EXPECT_EQ(p->mminy, c.miny);
      EXPECT_EQ(p->mmaxx, c.maxx);
      EXPECT_EQ(p->mmaxy, c.maxy);
      // With mx = -5 the left edge becomes 0 and the title starts at 7, not at 2.
      EXPECT_EQ(p->mcx, c.minx + 7);  // from the limited corner
      EXPECT_EQ(p->mcy, c.miny + 7);
      EXPECT_EQ(p->mtitolo, title);
      EXPECT_EQ(p->sotto, nullptr);
    }
  }
}

// The four rings from the outside in, then the dark-blue face.
int panel_colour(const sub_finestra& p, int x, int y) {
  // The distance to the nearest edge is the ring's index: on the panel (25, 45)–(150, 100), point
  // (27, 60) gives min(2, 123, 15, 40) = 2, the second 15.
  const int ring = std::min({x - p.mminx, p.mmaxx - x, y - p.mminy, p.mmaxy - y});
  constexpr int kRings[] = {0, 15, 15, 0};
  return ring < 4 ? kRings[ring] : 9;
}

TEST_F(SubFinestraTest, DrawsFourRingsADarkBlueFaceAndTheTitle) {
  for (const int16_t title_y : {int16_t{7}, int16_t{10}}) {
    SCOPED_TRACE(title_y);
    pattern(0, 0, 300, 200);
    // A colour the panel does not use, so reading 13 back proves that draw restored it.
    setcolor(13);
    sub_finestra p(25, 45, 150, 100, " Sei sicuro ?");
    p.mcy = static_cast<int16_t>(p.mminy + title_y);  // movable before draw
    p.draw();
    for (int y = p.mminy; y <= p.mmaxy; ++y)
      for (int x = p.mminx; x <= p.mmaxx; ++x) {
        const int want = inked(p.mtitolo, p.mcx, p.mcy, x, y) ? 4 : panel_colour(p, x, y);
        ASSERT_EQ(pixel(x, y), want) << x << ", " << y;
      }
    EXPECT_EQ(getcolor(), 13);
    bar(0, 0, 3, 3);  // the fill is left solid dark blue
    EXPECT_EQ(pixel(1, 1), 9);
    // Releases the saved image without drawing; the next pass repaints the pattern over this
    // panel.
    p.hide(0);
  }
}

TEST_F(SubFinestraTest, HideOneRestoresEveryPixelAndRemovesWhatWasDrawnOver) {
  pattern();
  const auto before = copy();
  sub_finestra p(25, 45, 150, 100);
  opzione si(0, 0, 0, 0);
  p.draw();
  si.init(60, 70, 80, 90, " Si");
  si.draw(1);
  // Drops the button's image and leaves the button on screen; the panel's image, captured before
  // it, must cover it.
  si.hide(0);
  p.hide(1);
  EXPECT_EQ(differences(*before), "");
  EXPECT_EQ(p.sotto, nullptr);
}

TEST_F(SubFinestraTest, HideZeroChangesNothingAndASecondHidePutsNothingBack) {
  pattern();
  sub_finestra p(25, 45, 150, 100);
  p.draw();
  const auto drawn = copy();
  p.hide(0);
  EXPECT_EQ(p.sotto, nullptr);
  p.hide(1);
  EXPECT_EQ(differences(*drawn), "");
}

TEST_F(SubFinestraTest, ABlockTooLargeDrawsWithoutASavedImage) {
  pattern();
  sub_finestra p(0, 0, 639, 479);
  p.draw();
  // At four bits a pixel the full screen needs 640 × 480 / 2 = 153,600 bytes, beyond a 16-bit
  // count, so no block is made.
  EXPECT_EQ(p.sotto, nullptr);
  EXPECT_EQ(pixel(320, 240), 9);
  const auto drawn = copy();
  p.hide(1);
  EXPECT_EQ(differences(*drawn), "");
}

TEST_F(SubFinestraTest, DrawAndHideLeaveThePointerAsTheyFoundIt) {
  sub_finestra p(25, 45, 150, 100);
  for (const bool shown : {true, false}) {
    // Hidden once and not shown again, so this case has to come last. The hide and show inside
    // draw must nest within this outer hide.
    if (!shown) nascondimouse();
    p.draw();
    EXPECT_EQ(platform::mouse_driver_pointer_visible(), shown);
    p.hide(1);
    EXPECT_EQ(platform::mouse_driver_pointer_visible(), shown);
  }
}

}  // namespace
