// The pull-down menu: its box, the exclusive-or highlight, and the choice by
// clicks and keys.
#include <algorithm>
#include <memory>
#include <string>

#include "platform/device/mouse_driver.h"
#include "tests/toolkit/toolkit_screen.h"
#include "toolkit/fines.h"

namespace {

class MenuTest : public ToolkitTest {
 protected:
  // Built at (100, 50), right edge 300, pitch 16, three entries: rows at y 81,
  // 97 and 113, the bottom edge at 132.
  std::unique_ptr<menu> box;

  void SetUp() override {
    ToolkitTest::SetUp();
    box = std::make_unique<menu>(100, 50, 300, 400, "SCEGLI", 16);  // once the device runs
    for (const char* entry : {"Uno", "Due", "Tre"}) box->input(entry);
  }

  // choice under a script; -1 when the script ran out before a choice. The
  // machine switches off at the first poll after the script's end, so a moment
  // is left for the last input to be read.
  int choose(menu& which, const std::string& inputs) {
    script(inputs + "wait 100\n");
    int chosen = -1;
    return run([&] { chosen = which.choice(); }) ? chosen : -1;
  }
  int choose(const std::string& inputs) { return choose(*box, inputs); }
};

// A click seen by exactly one pass of the loop: a second event between press and
// release, so that the press is read with the button down whichever poll takes it.
std::string click(int x, int y) {
  const std::string at = "move " + std::to_string(x) + " " + std::to_string(y) + "\n";
  return at + "press left\n" + at + "release left\nwait 20\n";
}
// The button held down over many passes.
std::string hold(int x, int y) {
  return "move " + std::to_string(x) + " " + std::to_string(y) + "\npress left\nwait 20\n";
}

int menu_colour(const menu& m, int x, int y) {
  const int ring = std::min({x - m.minx, m.maxx - x, y - m.miny, m.maxy - y});
  constexpr int kRings[] = {0, 15, 15, 0};
  if (ring < 4) return kRings[ring];
  if (y <= m.miny + 19) return inked(m.intesta, m.minx + 8, m.miny + 8, x, y) ? 4 : 9;
  if (y == m.miny + 20) return 0;
  for (int j = 1; j <= m.nopz; ++j)
    if (inked(m.option[j], m.minx + 8, m.miny + 15 + j * m.dsopz, x, y)) return 12;
  return 1;
}

TEST_F(MenuTest, DrawSizesTheBoxToItsEntries) {
  pattern();
  setcolor(12);  // the entries are written in the caller's colour
  box->draw();
  EXPECT_EQ(box->maxy, 132);
  for (int y = box->miny; y <= box->maxy; ++y)
    for (int x = box->minx; x <= box->maxx; ++x)
      ASSERT_EQ(pixel(x, y), menu_colour(*box, x, y)) << x << ", " << y;
  EXPECT_EQ(getcolor(), 12);
  bar(0, 0, 3, 3);  // the fill is left solid dark blue
  EXPECT_EQ(pixel(1, 1), 9);
}

TEST_F(MenuTest, TheEntryListGrowsAsNeeded) {
  menu lungo(10, 10, 200, 0, "LUNGO", 8);
  std::string names[100];
  for (int j = 0; j < 100; ++j) {
    names[j] = "voce " + std::to_string(j + 1);
    lungo.input(names[j].c_str());
  }
  EXPECT_EQ(lungo.nopz, 100);
  for (int j = 1; j <= 100; ++j) EXPECT_EQ(lungo.option[j], names[j - 1].c_str());
  lungo.draw();
  EXPECT_EQ(lungo.maxy, 10 + 18 + 101 * 8);
}

TEST_F(MenuTest, HighlightIsAnExclusiveOrBarThatTwiceRestores) {
  pattern();
  box->draw();
  const auto drawn = copy();
  box->hilight(1);
  // Row 1: 191 × 17 pixels from (105, 78), every index combined with olive.
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const bool bar = x >= 105 && x <= 295 && y >= 78 && y <= 94;
      ASSERT_EQ(pixel(x, y), bar ? drawn->pixel(x, y) ^ 11 : drawn->pixel(x, y)) << x << ", " << y;
    }
  box->hilight(1);
  EXPECT_EQ(differences(*drawn), "");
  EXPECT_TRUE(platform::mouse_driver_pointer_visible());
}

TEST_F(MenuTest, ConstructionPutsBackWhatItBorrowedAtTheViewportsCorner) {
  pattern();
  for (const auto& [left, top] : {std::pair{0, 0}, {150, 200}}) {
    setviewport(left, top, 639, 479, 1);
    const auto before = copy();
    const menu fresh(20, 20, 220, 0, "NUOVO", 16);
    EXPECT_NE(fresh.barra, nullptr);
    EXPECT_EQ(differences(*before), "");
  }
}

TEST_F(MenuTest, HoldingOnAnEntryChoosesIt) {
  box->draw();
  const auto drawn = copy();
  const std::pair<int, int> rows[] = {{81, 1}, {96, 1}, {97, 2}, {112, 2}, {113, 3}, {128, 3}};
  for (const auto& [y, entry] : rows) {
    SCOPED_TRACE(y);
    EXPECT_EQ(choose(hold(200, y)), entry);
    platform::mouse_driver_button(platform::kButtonLeft, false);
    // The highlight is gone and the box is as it was.
    EXPECT_EQ(differences(*drawn), "");
  }
}

TEST_F(MenuTest, OnePassMovesTheHighlightAndASecondOnTheSameRowChooses) {
  box->draw();
  EXPECT_EQ(choose(click(200, 100) + "key down\nkey enter\n"), 3);  // moved to 2, not chosen
  EXPECT_EQ(choose(click(200, 100) + click(200, 100)), 2);
  EXPECT_EQ(choose(click(200, 85)), 1);  // row 1 counts as clicked at the start
}

TEST_F(MenuTest, AnyKeyBetweenTwoClicksClearsTheClickMemory) {
  box->draw();
  const std::string clicks = click(200, 120) + "type x\n" + click(200, 120);
  EXPECT_EQ(choose(clicks + "key up\nkey enter\n"), 2);
  EXPECT_EQ(choose(clicks + click(200, 120)), 3);
}

TEST_F(MenuTest, RowZeroTakesTheHighlightButIsNeverChosen) {
  box->draw();
  for (const int y : {63, 80}) {
    SCOPED_TRACE(y);
    // Held on row 0, then Enter there: still nothing; down from row 0 is entry 1.
    EXPECT_EQ(choose(hold(200, y) + "release left\nkey enter\nkey down\nkey enter\n"), 1);
  }
}

TEST_F(MenuTest, ClicksOnNoEntryChangeNothing) {
  box->draw();
  const std::pair<int, int> ignored[] = {
      {100, 100}, {300, 100},  // the side edges
      {200, 62},  {200, 50},   // at and above miny + 12
      {200, 132}, {200, 140},  // at and below the bottom edge
      {200, 129}, {200, 131},  // the rows past the last entry
      {50, 100},
  };
  for (const auto& [x, y] : ignored) {
    SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
    // The click memory survives the ignored click: the next click on entry 2
    // chooses it.
    EXPECT_EQ(choose(click(200, 100) + click(x, y) + click(200, 100)), 2);
    EXPECT_EQ(choose(hold(x, y) + "release left\nkey enter\n"), 1);
  }
}

TEST_F(MenuTest, ANegativeRowIsNeverHighlightedNorReturned) {
  menu stretto(100, 50, 300, 0, "STRETTO", 2);
  stretto.input("a");
  stretto.draw();
  // With a pitch of 2 a click just under the title bar gives row -1.
  EXPECT_EQ(choose(stretto, click(200, 63) + "key enter\n"), 1);
}

TEST_F(MenuTest, ArrowsWrapAround) {
  box->draw();
  const std::pair<const char*, int> cases[] = {
      {"", 1},
      {"key up\n", 3},
      {"key down\n", 2},
      {"key up\nkey down\n", 1},
      {"key down\nkey down\nkey down\n", 1},
      {"type H\n", 3},  // the codes of the arrows' second byte
      {"type P\n", 2},
  };
  const auto drawn = copy();
  for (const auto& [keys, entry] : cases) {
    SCOPED_TRACE(keys);
    EXPECT_EQ(choose(std::string(keys) + "key enter\n"), entry);
    EXPECT_EQ(differences(*drawn), "");
  }
}

TEST_F(MenuTest, AMenuWithoutEntriesReturnsZeroAtOnce) {
  menu vuoto(100, 50, 300, 0, "VUOTO", 16);
  vuoto.draw();
  const auto drawn = copy();
  script("wait 100\n");
  int chosen = -1;
  ASSERT_TRUE(run([&] { chosen = vuoto.choice(); }));
  EXPECT_EQ(chosen, 0);
  EXPECT_EQ(differences(*drawn), "");
}

}  // namespace
