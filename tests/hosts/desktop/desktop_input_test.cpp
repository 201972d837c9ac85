// The desktop window under Xvfb with the probe program: clicks, taps and typed
// keys reach the mouse driver and the key queue with the right coordinates and
// codes at scale 1 and 2, the system pointer follows the driver's visibility
// counter, and the host keys stay with the host.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/hosts/desktop/session.h"
#include "tests/support/skip_or_fail.h"

namespace {

using desktop_test::Process;
using desktop_test::TempFolder;
using desktop_test::Xserver;

constexpr int kWait = 5000;  // ms for anything the probe should answer

class DesktopInput : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    const std::string missing = desktop_test::missing_tool();
    if (!missing.empty()) SKIP_OR_FAIL_ON_CI(missing + " is not installed: no real-window tests");
    scale_ = GetParam();
    // A display on which exactly this whole scale fits.
    x_ = std::make_unique<Xserver>(640 * scale_ + 200, 480 * scale_ + 100);
    ASSERT_TRUE(x_->ok()) << "Xvfb did not start";
    ASSERT_TRUE(x_->add_keys({"agrave", "egrave"}));
    probe_ = std::make_unique<Process>(
        DESKTOP_PROBE,
        std::vector<std::string>{"DISPLAY=" + x_->name(), "SDL_AUDIODRIVER=dummy",
                                 "SORGENTI_SCRIPT", "SORGENTI_HOST=desktop", "SORGENTI_SPEED"},
        folder_.path());
    ASSERT_TRUE(probe_->next_line("ready", kWait)) << probe_->errors();
    window_ = x_->find_window("SORGENTI E FRONTI", kWait);
    ASSERT_NE(window_, 0u);
  }

  // The window point at the centre of screen pixel (x, y).
  std::string at(int x, int y) const {
    return std::to_string(window_) + " " + std::to_string(x * scale_ + scale_ / 2) + " " +
           std::to_string(y * scale_ + scale_ / 2);
  }
  // --sync waits for the pointer to move, so it must not be there already: it
  // goes by the display's corner, outside the window.
  void move_to(int x, int y) {
    ASSERT_TRUE(x_->xdotool("mousemove 0 0 mousemove --sync --window " + at(x, y)));
  }

  // The key codes the probe reports next, n of them.
  std::vector<int> keys(size_t n) {
    std::vector<int> codes;
    std::string line;
    while (codes.size() < n && probe_->next_line("key ", kWait, &line)) {
      codes.push_back(std::stoi(line.substr(4)));
    }
    return codes;
  }

  bool pointer_becomes(bool shown) {
    for (int i = 0; i < 200; ++i) {
      if (x_->pointer_shown() == shown) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  int scale_ = 1;
  TempFolder folder_;
  std::unique_ptr<Xserver> x_;
  std::unique_ptr<Process> probe_;
  unsigned long window_ = 0;
};

TEST_P(DesktopInput, ButtonsReachTheDriverAtTheirScreenPixel) {
  struct Case {
    int x, y, xdotool_button, status;
  } cases[] = {{0, 0, 1, 1}, {639, 479, 3, 2}, {320, 240, 2, 4}, {17, 401, 1, 1}};
  for (const Case& c : cases) {
    move_to(c.x, c.y);
    const std::string where = " at " + std::to_string(c.x) + " " + std::to_string(c.y);
    const std::string button = std::to_string(c.xdotool_button);
    ASSERT_TRUE(x_->xdotool("mousedown " + button));
    EXPECT_TRUE(probe_->next_line("buttons " + std::to_string(c.status) + where, kWait)) << where;
    ASSERT_TRUE(x_->xdotool("mouseup " + button));
    EXPECT_TRUE(probe_->next_line("buttons 0" + where, kWait)) << where;
  }
}

TEST_P(DesktopInput, QuickTapsAreEachSeenByAPoll) {
  move_to(100, 200);
  ASSERT_TRUE(x_->xdotool("type t"));  // the probe watches the buttons alone
  ASSERT_EQ(keys(1), std::vector<int>{'t'});
  // Press and release with nothing between: both reach the host together.
  ASSERT_TRUE(x_->xdotool("click --repeat 5 --delay 40 1"));
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(probe_->next_line("buttons 1", kWait)) << "tap " << i;
    EXPECT_TRUE(probe_->next_line("buttons 0", kWait)) << "tap " << i;
  }
}

// A window made wider or taller than 4:3 shows the picture as large as it
// fits, centred: margins of 80 beside it or 40 above and under it, where a
// point gives the nearest edge pixel; one larger both ways spreads the
// picture over all its height, 746 or 1386 pixels wide, 27 from the left.
TEST_P(DesktopInput, MarginsOfALargerWindowClampToTheScreenEdge) {
  const int s = scale_;
  const int spread = s == 1 ? 86 : 92;  // (27 + 100 s, 100 s) over the spread picture
  struct Case {
    int wx, wy, x, y;
  };
  struct Size {
    int w, h;
    std::vector<Case> cases;
  } sizes[] = {
      {640 * s + 160,
       480 * s,
       {{0, 0, 0, 0},
        {640 * s + 159, 480 * s - 1, 639, 479},
        {80 + 10 * s, 20 * s, 10, 20},
        {2, 240 * s, 0, 240}}},
      {640 * s,
       480 * s + 80,
       {{0, 0, 0, 0},
        {640 * s - 1, 480 * s + 79, 639, 479},
        {10 * s, 40 + 20 * s, 10, 20},
        {320 * s, 1, 320, 0}}},
      {640 * s + 160, 480 * s + 80, {{26, 0, 0, 0}, {27 + 100 * s, 100 * s, spread, spread}}},
  };
  for (const Size& size : sizes) {
    ASSERT_TRUE(x_->xdotool("windowsize --sync " + std::to_string(window_) + " " +
                            std::to_string(size.w) + " " + std::to_string(size.h)));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (const Case& c : size.cases) {
      ASSERT_TRUE(x_->xdotool("mousemove --sync --window " + std::to_string(window_) + " " +
                              std::to_string(c.wx) + " " + std::to_string(c.wy) + " click 1"));
      const std::string where = " at " + std::to_string(c.x) + " " + std::to_string(c.y);
      EXPECT_TRUE(probe_->next_line("buttons 1" + where, kWait))
          << size.w << " x " << size.h << where;
      EXPECT_TRUE(probe_->next_line("buttons 0" + where, kWait))
          << size.w << " x " << size.h << where;
    }
  }
}

TEST_P(DesktopInput, TypedTextAndKeysGiveTheirCodes) {
  move_to(320, 240);
  ASSERT_TRUE(x_->xdotool("type --delay 20 'Az9 ,.'"));
  ASSERT_TRUE(
      x_->xdotool("key --delay 20 Return KP_Enter BackSpace Escape Tab Up Down Left "
                  "Right F1 F3"));
  const std::vector<int> want = {'A', 'z', '9', ' ', ',', '.', 13, 13, 8,  27, 9, 0,
                                 72,  0,   80,  0,   75,  0,   77, 0,  59, 0,  61};
  EXPECT_EQ(keys(want.size()), want);
}

TEST_P(DesktopInput, AccentedLetterIsItsCodePageByte) {
  move_to(320, 240);
  // The keys have been added to the keyboard map: xdotool need not remap one
  // for each letter, a change that could overtake the key press.
  ASSERT_TRUE(x_->xdotool("type 'à'"));
  EXPECT_EQ(keys(1), std::vector<int>{0x85});
  ASSERT_TRUE(x_->xdotool("type 'è'"));
  EXPECT_EQ(keys(1), std::vector<int>{0x8A});
}

TEST_P(DesktopInput, SystemPointerIsShownExactlyWhileTheCounterIsZero) {
  move_to(320, 240);
  EXPECT_TRUE(pointer_becomes(true)) << "reset and one show";
  // h: counter -1, h: -2, v: -1, v: 0.
  const struct {
    const char* key;
    bool shown;
  } steps[] = {{"h", false}, {"h", false}, {"v", false}, {"v", true}, {"v", true}, {"h", false}};
  for (const auto& s : steps) {
    ASSERT_TRUE(x_->xdotool(std::string("type ") + s.key));
    ASSERT_EQ(keys(1), std::vector<int>{s.key[0]});
    // A change shows at the probe's next poll, which is within milliseconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(x_->pointer_shown(), s.shown) << "after " << s.key;
  }
}

TEST_P(DesktopInput, HostKeysNeverReachTheProgram) {
  move_to(320, 240);
  ASSERT_TRUE(x_->xdotool("key --delay 30 F12 F8"));
  std::string path;
  ASSERT_TRUE(probe_->next_line("/", kWait, &path)) << "the screenshot's path";
  EXPECT_EQ(path.rfind(folder_.path() + "/sorgenti-e-fronti-", 0), 0u) << path;
  EXPECT_EQ(path.substr(path.size() - 4), ".png");
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  std::string title;
  for (int i = 0; i < 100 && title.find("×2") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    title = x_->title(window_);
  }
  EXPECT_NE(title.find("velocità ×2"), std::string::npos) << title;
  ASSERT_TRUE(x_->xdotool("key --delay 30 F7 F6 F11 F11 x"));
  EXPECT_EQ(keys(1), std::vector<int>{'x'}) << "only x reaches the key queue";
}

TEST_P(DesktopInput, PauseFreezesTheMachineUntilPressedAgain) {
  move_to(50, 60);
  ASSERT_TRUE(x_->xdotool("key F9"));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_TRUE(x_->xdotool("click 1 type y"));
  EXPECT_FALSE(probe_->next_line("buttons 1", 500)) << "a paused machine polls nothing";
  EXPECT_NE(x_->title(window_).find("pausa"), std::string::npos);
  ASSERT_TRUE(x_->xdotool("key Pause"));
  EXPECT_TRUE(probe_->next_line("buttons 1 at 50 60", kWait));
  EXPECT_EQ(keys(1), std::vector<int>{'y'});
}

TEST_P(DesktopInput, NoAudioDeviceMeansSilenceAndOneLineAtMost) {
  // The probe of this fixture has a working (dummy) device: a tone says nothing.
  move_to(320, 240);
  ASSERT_TRUE(x_->xdotool("type --delay 20 snq"));
  int status = 0;
  ASSERT_TRUE(probe_->wait(kWait, status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(probe_->errors(), "");

  Process silent(DESKTOP_PROBE,
                 {"DISPLAY=" + x_->name(), "SDL_AUDIODRIVER=no-such-driver", "SORGENTI_SCRIPT"},
                 folder_.path());
  ASSERT_TRUE(silent.next_line("ready", kWait)) << silent.errors();
  ASSERT_TRUE(x_->xdotool("type --delay 20 snsnq"));
  ASSERT_TRUE(silent.wait(kWait, status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const std::string errors = silent.errors();
  EXPECT_NE(errors.find("no sound"), std::string::npos) << errors;
  EXPECT_EQ(errors.find('\n'), errors.size() - 1) << "one line: " << errors;
}

INSTANTIATE_TEST_SUITE_P(Scale, DesktopInput, ::testing::Values(1, 2),
                         [](const auto& p) { return "x" + std::to_string(p.param); });

}  // namespace
