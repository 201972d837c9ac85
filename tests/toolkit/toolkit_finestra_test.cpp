// The application window: its frame, title and exit box, the exit test and the
// yes/no confirmation with the mouse and the keys.
#include <algorithm>
#include <string>
#include <tuple>
#include <utility>

#include "platform/device/keyboard.h"
#include "platform/device/mouse_driver.h"
#include "tests/toolkit/toolkit_screen.h"
#include "toolkit/fines.h"

namespace {

class FinestraTest : public ToolkitTest {
 protected:
  // get_exit under a script; fails the test when the script ran out first. The
  // machine switches off at the first poll after the script's end, so a moment
  // is left for the last input to be read.
  int16_t exit_answer(finestra& f, int16_t testmouse, const std::string& inputs) {
    script(inputs + "wait 100\n");
    int16_t answer = -1;
    EXPECT_TRUE(run([&] { answer = f.get_exit(testmouse); })) << "no answer to: " << inputs;
    return answer;
  }
};

TEST_F(FinestraTest, ConstructorLimitsTheRectangle) {
  struct Case {
    int16_t x, y, x1, y1, minx, miny, maxx, maxy;
  };
  const Case cases[] = {{-1, -1, 700, 500, 0, 0, 639, 479},
                        {0, 0, 640, 480, 0, 0, 640, 480},
                        {5, 6, 641, 481, 5, 6, 639, 479}};
  for (const Case& c : cases) {
    const finestra f(c.x, c.y, c.x1, c.y1);
    EXPECT_EQ(f.minx, c.minx);
    EXPECT_EQ(f.miny, c.miny);
    EXPECT_EQ(f.maxx, c.maxx);
    EXPECT_EQ(f.maxy, c.maxy);
    EXPECT_STREQ(f.titolo, "Finestra");
  }
}

// Colour of the drawn window at (x, y) away from the title text.
int window_colour(const finestra& f, int x, int y) {
  const int dx = x - f.minx, dy = y - f.miny;
  const int ring = std::min({dx, f.maxx - x, dy, f.maxy - y});
  constexpr int kRings[] = {0, 15, 15, 0};
  if (ring < 4) return kRings[ring];
  if (dy == 19) return 0;
  if (dy > 19) return 1;  // client area
  if (dx > 18) return 9;  // title bar
  // The exit box (4..18): two light pixels at top and left, two dark at bottom
  // and right, the dark ones owning the crossings, an 11 × 11 grey face.
  const int edge = std::min({dx - 4, 18 - dx, dy - 4, 18 - dy});
  if (edge >= 2) return 2;
  return dx == 18 - edge || dy == 18 - edge ? 1 : 3;
}

TEST_F(FinestraTest, DrawPaintsFrameTitleBarExitBoxAndClientArea) {
  pattern();
  setcolor(13);
  finestra f(30, 20, 330, 220, "");
  f.draw();
  for (int y = f.miny; y <= f.maxy; ++y)
    for (int x = f.minx; x <= f.maxx; ++x)
      ASSERT_EQ(pixel(x, y), window_colour(f, x, y)) << x << ", " << y;
  // The crossings of the exit box's light and dark lines are dark.
  for (const auto& [dx, dy] : {std::pair{18, 4}, {4, 18}, {17, 5}, {5, 17}})
    EXPECT_EQ(pixel(f.minx + dx, f.miny + dy), 1);
  EXPECT_EQ(getcolor(), 13);
  bar(0, 0, 3, 3);  // the fill is left solid grey
  EXPECT_EQ(pixel(1, 1), 2);
}

TEST_F(FinestraTest, TitleIsCentredOnTheWholeWindowTowardZero) {
  struct Case {
    int16_t maxx;
    const char* title;
    int x;
  };
  const Case cases[] = {
      {639, "SORGENTI E FRONTI", 251}, {639, "Finestra", 287}, {99, "ABCDEFGHIJKLMNOPQRST", -30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // The window with its title against the same window without one, with the
    // text written where it belongs.
    setfillstyle(FILL_SOLID, 0);
    bar(0, 0, 639, 479);
    finestra f(0, 0, c.maxx, 100, "");
    f.draw();
    setcolor(4);
    outtextxy(c.x, 8, c.title);
    const auto expected = copy();
    setfillstyle(FILL_SOLID, 0);
    bar(0, 0, 639, 479);
    f.titolo = c.title;
    f.draw();
    EXPECT_EQ(differences(*expected), "");
  }
}

TEST_F(FinestraTest, HidePaintsTheWholeRectangleBlack) {
  pattern();
  finestra f(30, 20, 330, 220);
  f.draw();
  const auto drawn = copy();
  f.hide();
  for (int y = 20; y <= 220; ++y)
    for (int x = 30; x <= 330; ++x) ASSERT_EQ(pixel(x, y), 0);
  EXPECT_EQ(differences(*drawn, 0, 0, 639, 19), "");
  EXPECT_EQ(differences(*drawn, 331, 20, 639, 479), "");
  EXPECT_EQ(differences(*drawn, 0, 221, 330, 479), "");
}

TEST_F(FinestraTest, ExitBoxAnswersStrictlyInsideItsSensitiveSquare) {
  pattern();
  finestra f(40, 30, 400, 300);
  f.draw();
  struct Case {
    int x, y;
    bool opens;
  };
  const Case cases[] = {{41, 31, true},  {59, 49, true},  {50, 40, true},  {40, 40, false},
                        {60, 40, false}, {50, 30, false}, {50, 50, false}, {39, 29, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    f.draw();
    platform::mouse_driver_move(c.x, c.y);
    const auto before = copy();
    // Outside the square get_exit returns before the key is ever read.
    EXPECT_EQ(exit_answer(f, 1, "type s\n"), c.opens ? 1 : 0);
    if (!c.opens) {
      EXPECT_EQ(differences(*before), "");
    }
    while (platform::keyboard_waiting()) platform::keyboard_take();
  }
}

TEST_F(FinestraTest, GetExitZeroAsksWhereverThePointerIs) {
  finestra f(0, 0, 639, 479);
  f.draw();
  platform::mouse_driver_move(300, 300);
  EXPECT_EQ(exit_answer(f, 0, "type s\n"), 1);
}

TEST_F(FinestraTest, OnlyLowerCaseSAndNAnswerFromTheKeyboard) {
  const char* ignored[] = {"type S\n", "type N\n", "key enter\n", "key escape\n", "type x\n"};
  for (const char* key : ignored) {
    for (const auto& [answer, result] : {std::pair{"type s\n", 1}, {"type n\n", 0}}) {
      SCOPED_TRACE(std::string(key) + answer);
      finestra f(0, 0, 639, 479);
      f.draw();
      EXPECT_EQ(exit_answer(f, 0, std::string(key) + answer), result);
    }
  }
}

TEST_F(FinestraTest, MouseAnswersStrictlyInsideTheButtons) {
  // With the left button held from the start, a mouse answer comes before the
  // key that follows, which gives the other answer.
  struct Case {
    int x, y, result;
  };
  const Case cases[] = {
      {36, 71, 1},  {79, 89, 1},   {57, 80, 1},                    // inside " Si"
      {91, 71, 0},  {134, 89, 0},  {110, 80, 0},                   // inside " No"
      {35, 80, -1}, {80, 80, -1},  {57, 70, -1},   {57, 90, -1},   // " Si" outline
      {90, 80, -1}, {135, 80, -1}, {110, 70, -1},  {110, 90, -1},  // " No" outline
      {85, 80, -1}, {10, 10, -1},  {300, 300, -1},                 // elsewhere
  };
  for (const Case& c : cases) {
    for (const int fallback : {0, 1}) {
      if (c.result >= 0 && fallback == c.result) continue;
      SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y) + " then key " +
                   std::to_string(fallback));
      finestra f(0, 0, 639, 479);
      f.draw();
      platform::mouse_driver_move(c.x, c.y);
      platform::mouse_driver_button(platform::kButtonLeft, true);
      const int want = c.result >= 0 ? c.result : fallback;
      EXPECT_EQ(exit_answer(f, 0, fallback == 1 ? "wait 500\ntype s\n" : "wait 500\ntype n\n"),
                want);
      platform::mouse_driver_button(platform::kButtonLeft, false);
    }
  }
}

TEST_F(FinestraTest, BothButtonsHeldGiveNoMouseAnswer) {
  finestra f(0, 0, 639, 479);
  f.draw();
  platform::mouse_driver_move(57, 80);
  platform::mouse_driver_button(platform::kButtonLeft, true);
  platform::mouse_driver_button(platform::kButtonRight, true);
  EXPECT_EQ(exit_answer(f, 0, "wait 500\ntype n\n"), 0);
}

TEST_F(FinestraTest, AKeyInTheSamePassAsAPressDecides) {
  for (const auto& [x, key, result] : {std::tuple{57, 'n', 0}, {110, 's', 1}}) {
    finestra f(0, 0, 639, 479);
    f.draw();
    platform::mouse_driver_move(x, 80);
    platform::mouse_driver_button(platform::kButtonLeft, true);
    platform::keyboard_push(static_cast<uint8_t>(key));
    EXPECT_EQ(exit_answer(f, 0, "wait 500\n"), result);
    platform::mouse_driver_button(platform::kButtonLeft, false);
  }
}

TEST_F(FinestraTest, DecliningLeavesTheScreenAsItWasEveryTime) {
  pattern();
  finestra f(0, 0, 639, 479, "SORGENTI E FRONTI");
  f.draw();
  opzione op(20, 40, 0, 0, "NUOVA ONDA");  // a control under the panel
  op.draw(1);
  const auto before = copy();
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    platform::mouse_driver_move(10, 10);
    ASSERT_EQ(exit_answer(f, 1, "type n\n"), 0);
    ASSERT_EQ(differences(*before), "");
  }
  EXPECT_TRUE(platform::mouse_driver_pointer_visible());
  op.hide(0);
}

TEST_F(FinestraTest, ConfirmingBlacksOutTheWindow) {
  pattern();
  finestra f(30, 20, 330, 220);
  f.draw();
  const auto drawn = copy();
  EXPECT_EQ(exit_answer(f, 0, "type s\n"), 1);
  for (int y = 20; y <= 220; ++y)
    for (int x = 30; x <= 330; ++x) ASSERT_EQ(pixel(x, y), 0);
  EXPECT_EQ(differences(*drawn, 331, 0, 639, 479), "");
  EXPECT_TRUE(platform::mouse_driver_pointer_visible());
}

TEST_F(FinestraTest, SwitchedOffWhileAskingTheDialogLetsGoOfWhatItHeld) {
  // The sanitizer build reports a leak if the objects or images stay behind.
  finestra f(0, 0, 639, 479);
  f.draw();
  script("wait 50\n");
  EXPECT_FALSE(run([&] { f.get_exit(0); }));
}

TEST_F(FinestraTest, TheDialogStandsAsLaidOutUntilTheWindowGoes) {
  pattern();
  finestra f(40, 30, 400, 300);
  f.draw();
  script("type s\nwait 100\n");
  int16_t answer = -1;
  ASSERT_TRUE(run([&] { answer = f.assicura_exit(); }));
  EXPECT_EQ(answer, 1);
  // The panel at (+25, +45)–(+150, +100) with its question 10 pixels down.
  for (int x = 66; x <= 189; ++x) {
    EXPECT_EQ(pixel(x, 75), 0);
    EXPECT_EQ(pixel(x, 76), 15);
  }
  EXPECT_EQ(text_shown(" Sei sicuro ?", 72, 85, 4, 9, 69, 79, 186, 99), "");
  // The buttons, raised, with their labels 7 pixels in.
  for (const auto& [l, label] : {std::pair{75, " Si"}, {130, " No"}}) {
    SCOPED_TRACE(label);
    EXPECT_EQ(pixel(l, 100), 0);
    EXPECT_EQ(pixel(l + 45, 120), 0);
    EXPECT_EQ(pixel(l + 1, 105), 3);
    EXPECT_EQ(pixel(l + 44, 105), 1);
    EXPECT_EQ(text_shown(label, l + 7, 107, 4, 2, l + 4, 104, l + 41, 116), "");
  }
}

}  // namespace
