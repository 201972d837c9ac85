// The push button: its rectangle, both looks, the hit test and the screen it
// saves and puts back.
#include <cstring>

#include "platform/device/mouse_driver.h"
#include "tests/toolkit/toolkit_screen.h"
#include "toolkit/fines.h"

namespace {

using OpzioneTest = ToolkitTest;

// The corners and label given to the constructor, then the rectangle expected. A far corner of 0
// is worked out from the near one: 8 pixels per character plus 14 across, and 20 down. "NUOVA
// ONDA" has 10 characters, so from x 20 its right edge is 20 + 80 + 14 = 114.
struct Placement {
  int ox, oy, ox1, oy1;
  const char* label;
  int16_t minx, miny, maxx, maxy;
};

TEST_F(OpzioneTest, ConstructionLimitsAndDerivesTheRectangle) {
  const Placement cases[] = {
      {20, 40, 0, 0, "NUOVA ONDA", 20, 40, 114, 60},
      {20, 80, 0, 0, "DISEGNA ONDA", 20, 80, 130, 100},
      {470, 40, 0, 0, "CAMBIA VALORI", 470, 40, 588, 60},
      {10, 10, 640, 480, "x", 10, 10, 640, 480},
      {10, 10, 641, 481, "x", 10, 10, 639, 479},
      {-5, -1, 0, 0, "ab", 0, 0, 30, 20},
      {600, 10, 0, 0, "0123456789", 600, 10, 694, 30},  // derived corners stay unlimited
  };
  // The near corner is limited before the far one is derived: "ab" at x -5 moves to 0 and then
  // ends at 0 + 16 + 14 = 30, not 25. A far corner given outright passes up to 640 and 480; 641
  // and 481 drop to 639 and 479.
  for (const Placement& c : cases) {
    SCOPED_TRACE(c.label);
    const opzione o(c.ox, c.oy, c.ox1, c.oy1, c.label);
    EXPECT_EQ(o.ominx, c.minx);
    EXPECT_EQ(o.ominy, c.miny);
    EXPECT_EQ(o.omaxx, c.maxx);
    EXPECT_EQ(o.omaxy, c.maxy);
    EXPECT_EQ(o.ocx, c.minx + 7);
    EXPECT_EQ(o.ocy, c.miny + 7);
    EXPECT_EQ(o.otitolo, c.label);  // the caller's string itself
    EXPECT_EQ(o.attiva, 1);
    EXPECT_EQ(o.sotto, nullptr);
  }

  const opzione standard(0, 0, 0, 0);
  EXPECT_STREQ(standard.otitolo, "Opzione");
  EXPECT_EQ(standard.omaxx, 70);
  EXPECT_EQ(standard.omaxy, 20);
}

// Unlike the constructor, init takes a far corner of 0 literally and derives nothing from the
// label. The state is cleared beforehand so that the final 1 can only come from init.
TEST_F(OpzioneTest, InitKeepsAFarCornerOfZeroAndMakesTheButtonActive) {
  opzione o(20, 40, 0, 0, "NUOVA ONDA");
  o.attiva = 0;
  o.init(-3, 5, 0, 0, " Si");
  EXPECT_EQ(o.ominx, 0);
  EXPECT_EQ(o.ominy, 5);
  EXPECT_EQ(o.omaxx, 0);
  EXPECT_EQ(o.omaxy, 0);
  EXPECT_EQ(o.ocx, 7);
  EXPECT_EQ(o.ocy, 12);
  EXPECT_STREQ(o.otitolo, " Si");
  EXPECT_EQ(o.attiva, 1);
}

// The colour a drawn button shows at (x, y), or -1 on the face, where the label
// may be.
int button_colour(const opzione& o, int light, int shadow, int x, int y) {
  const int l = o.ominx, t = o.ominy, r = o.omaxx, b = o.omaxy;
  if (x == l || x == r || y == t || y == b) return 0;
  // A pixel belongs to the ring of its nearest edge: (l + 2, t + 1) is settled at k = 1 by its row
  // and is light, although its column is the one ring 2 uses.
  for (int k = 1; k <= 3; ++k) {
    const bool on_ring = (x == l + k || x == r - k || y == t + k || y == b - k) && x >= l + k &&
                         x <= r - k && y >= t + k && y <= b - k;
    if (!on_ring) continue;
    // The shadow owns the right and bottom edges and the two corners it shares.
    return x == r - k || y == b - k ? shadow : light;
  }
  return -1;
}

// The argument given to draw, the colours expected of the light side, shadow side and label, and
// the state left in attiva. Between the two looks light and shadow change places, while the face
// stays 2.
struct Look {
  int seattiva, light, shadow, label, attiva;
};

TEST_F(OpzioneTest, BothLooksPixelByPixel) {
  const Look looks[] = {{1, 3, 1, 4, 1}, {0, 1, 3, 1, 0}};
  for (const Look& look : looks) {
    SCOPED_TRACE(look.seattiva);
    pattern(80, 80, 200, 160);
    // Neither look paints with 13, so finding it afterwards shows that draw puts the caller's
    // colour back.
    setcolor(13);
    opzione o(100, 100, 0, 0, "ONDA");
    o.draw(look.seattiva);
    EXPECT_EQ(o.attiva, look.attiva);
    EXPECT_EQ(getcolor(), 13);
    for (int y = o.ominy; y <= o.omaxy; ++y)
      for (int x = o.ominx; x <= o.omaxx; ++x) {
        const int want = button_colour(o, look.light, look.shadow, x, y);
        if (want >= 0) {
          ASSERT_EQ(pixel(x, y), want) << x << ", " << y;
        } else {
          const int face = inked(o.otitolo, o.ocx, o.ocy, x, y) ? look.label : 2;
          ASSERT_EQ(pixel(x, y), face) << x << ", " << y;
        }
      }
    // The fill is left solid grey.
    bar(0, 0, 3, 3);
    EXPECT_EQ(pixel(2, 2), 2);
    o.hide(0);
  }
}

// A value other than 0 and 1 selects no colours, so both sides come out in the caller's 14. The
// state starts at 0 because the constructor's 1 could not be told from one set by draw.
TEST_F(OpzioneTest, AnotherLookValueDrawsInTheCurrentColourAndKeepsTheState) {
  opzione o(100, 100, 0, 0, "ONDA");
  o.attiva = 0;
  setcolor(14);
  o.draw(2);
  EXPECT_EQ(o.attiva, 0);
  EXPECT_EQ(pixel(o.ominx + 1, o.ominy + 5), 14);  // light side
  EXPECT_EQ(pixel(o.omaxx - 2, o.ominy + 5), 14);  // shadow side
  EXPECT_EQ(pixel(o.ominx, o.ominy), 0);           // the outline is always black
  EXPECT_EQ(getcolor(), 14);
  o.hide(0);
}

struct Probe {
  int x, y, want;
};

TEST_F(OpzioneTest, HitTestIsStrictlyInsideAnActiveButton) {
  opzione o(20, 40, 0, 0, "NUOVA ONDA");  // (20, 40)–(114, 60)
  // The test needs only the rectangle and the state, so a button answers before its first draw.
  const Probe never_drawn[] = {{50, 50, 1}, {20, 50, 0}};
  for (const Probe& p : never_drawn) {
    platform::mouse_driver_move(p.x, p.y);
    EXPECT_EQ(o.test(), p.want) << p.x << ", " << p.y;
  }

  o.draw(1);
  // The first four probes are the outermost pixels that answer, one in from each corner; the edges
  // themselves, x 20 and 114, y 40 and 60, do not.
  const Probe probes[] = {
      {21, 41, 1}, {113, 59, 1}, {21, 59, 1}, {113, 41, 1}, {20, 50, 0}, {114, 50, 0},
      {60, 40, 0}, {60, 60, 0},  {19, 50, 0}, {115, 50, 0}, {60, 39, 0}, {60, 61, 0},
  };
  for (const Probe& p : probes) {
    platform::mouse_driver_move(p.x, p.y);
    EXPECT_EQ(o.test(), p.want) << p.x << ", " << p.y;
  }

  // With the pointer kept inside, only the state can change the answer: it follows the last draw,
  // and hide leaves it alone.
  platform::mouse_driver_move(60, 50);
  o.hide(1);
  EXPECT_EQ(o.test(), 1);  // hidden, still active
  o.draw(0);
  EXPECT_EQ(o.test(), 0);
  o.hide(1);
  EXPECT_EQ(o.test(), 0);  // hidden, still inactive
}

// One image is held at a time, taken afresh by each draw. After two draws in a row a single
// hide(1) brings back the first look, and the background beneath it is no longer held.
TEST_F(OpzioneTest, HideOneRestoresTheScreenOfTheLatestDraw) {
  pattern(0, 0, 200, 100);
  const auto background = copy();
  opzione o(20, 40, 0, 0, "NUOVA ONDA");

  o.draw(1);
  o.hide(1);
  EXPECT_EQ(differences(*background), "");
  EXPECT_EQ(o.sotto, nullptr);

  // Drawn again while shown, the button holds the look it replaced.
  o.draw(0);
  const auto inactive = copy();
  o.draw(1);
  o.hide(1);
  EXPECT_EQ(differences(*inactive), "");
  EXPECT_EQ(o.sotto, nullptr);
}

// hide(0) gives up the saved image without painting, which is why the hide(1) after it has nothing
// to restore.
TEST_F(OpzioneTest, HideZeroChangesNothingAndASecondHidePutsNothingBack) {
  pattern(0, 0, 200, 100);
  opzione o(20, 40, 0, 0, "NUOVA ONDA");
  o.hide(1);  // never drawn: nothing to put back
  o.draw(1);
  const auto drawn = copy();
  o.hide(0);
  EXPECT_EQ(differences(*drawn), "");
  EXPECT_EQ(o.sotto, nullptr);
  o.hide(1);
  EXPECT_EQ(differences(*drawn), "");
}

TEST_F(OpzioneTest, ABlockTooLargeDrawsWithoutASavedImage) {
  pattern();
  opzione o(0, 0, 639, 479, "GRANDE");
  o.draw(1);
  EXPECT_EQ(o.sotto, nullptr);
  // The light side is there, so the button was painted even though no image could be kept.
  EXPECT_EQ(pixel(1, 1), 3);
  const auto drawn = copy();
  o.hide(1);
  EXPECT_EQ(differences(*drawn), "");
}

TEST_F(OpzioneTest, DrawAndHideLeaveThePointerAsTheyFoundIt) {
  opzione o(20, 40, 0, 0, "NUOVA ONDA");
  // The visible case comes first: the pointer starts out shown, and nothing here shows it again
  // once nascondimouse has hidden it.
  for (const bool shown : {true, false}) {
    if (!shown) nascondimouse();
    o.draw(1);
    EXPECT_EQ(platform::mouse_driver_pointer_visible(), shown);
    o.hide(1);
    EXPECT_EQ(platform::mouse_driver_pointer_visible(), shown);
  }
}

}  // namespace
