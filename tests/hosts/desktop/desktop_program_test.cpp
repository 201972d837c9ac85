// The program itself in a real window under Xvfb: the window shows exactly the
// pixels the headless host renders for the same inputs, at scale 1 and 2; the
// close button and the usual signals end it at once and cleanly, wherever it
// is; a recording it cannot complete ends it with status 3; with no display it
// fails at once with status 1.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/hosts/desktop/session.h"
#include "tests/support/buttons.h"
#include "tests/support/skip_or_fail.h"

namespace {

using desktop_test::Process;
using desktop_test::TempFolder;
using desktop_test::Xserver;
using Clock = std::chrono::steady_clock;

constexpr int kWait = 5000;

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Where the program should be when the window is closed or a signal arrives.
enum class Moment { main_loop, reading, animation, exit_dialog };

class DesktopProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string missing = desktop_test::missing_tool();
    if (!missing.empty()) SKIP_OR_FAIL_ON_CI(missing + " is not installed: no real-window tests");
  }

  void start(int scale) {
    scale_ = scale;
    x_ = std::make_unique<Xserver>(640 * scale + 200, 480 * scale + 100);
    ASSERT_TRUE(x_->ok()) << "Xvfb did not start";
    program_ = std::make_unique<Process>(
        SORGENTI_PROGRAM,
        std::vector<std::string>{"DISPLAY=" + x_->name(), "SDL_AUDIODRIVER=dummy",
                                 "SORGENTI_SCRIPT", "SORGENTI_HOST", "SORGENTI_SPEED"},
        folder_.path());
    window_ = x_->find_window("SORGENTI E FRONTI", kWait);
    ASSERT_NE(window_, 0u) << program_->errors();
    // Start-up ends by showing the pointer: the main loop is running.
    move_to(320, 300);
    ASSERT_TRUE(pointer_becomes(true)) << "the main loop shows the pointer";
  }

  void move_to(int x, int y) {
    ASSERT_TRUE(x_->xdotool("mousemove 0 0 mousemove --sync --window " + std::to_string(window_) +
                            " " + std::to_string(x * scale_ + scale_ / 2) + " " +
                            std::to_string(y * scale_ + scale_ / 2)));
  }
  void click_at(int x, int y) {
    move_to(x, y);
    ASSERT_TRUE(x_->xdotool("click 1"));
  }
  void click_at(buttons::ScreenPoint p) { click_at(p.x, p.y); }
  bool pointer_becomes(bool shown) {
    for (int i = 0; i < kWait / 10; ++i) {
      if (x_->pointer_shown() == shown) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  // The four values typed after "NUOVA ONDA", as a user would.
  void enter_values(const std::vector<std::string>& values) {
    click_at(buttons::nuova_onda());
    ASSERT_TRUE(pointer_becomes(false)) << "the parameter entry hides the pointer";
    for (const std::string& v : values) {
      ASSERT_TRUE(x_->xdotool("type --delay 20 '" + v + "'"));  // type takes all that follows
      ASSERT_TRUE(x_->xdotool("key Return"));
    }
    ASSERT_TRUE(pointer_becomes(true)) << "the entry ends by showing the pointer";
  }

  void reach(Moment m) {
    if (m == Moment::reading) {
      click_at(buttons::nuova_onda());
      ASSERT_TRUE(pointer_becomes(false));
    } else if (m == Moment::animation) {
      enter_values({"0", "0", "1", "3"});
      click_at(buttons::disegna_onda());
      ASSERT_TRUE(pointer_becomes(false)) << "the animation hides the pointer";
      std::this_thread::sleep_for(std::chrono::milliseconds(800));  // past its first delay
    } else if (m == Moment::exit_dialog) {
      click_at(10, 10);                                             // the exit box
      std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the dialog is drawn
    }
  }

  // Waits for the end; the wait status, and how long it took in ms.
  int ended(int& ms) {
    const auto t = Clock::now();
    int status = -1;
    EXPECT_TRUE(program_->wait(kWait, status)) << "the program did not end";
    ms = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
    return status;
  }

  int scale_ = 1;
  TempFolder folder_;
  std::unique_ptr<Xserver> x_;
  std::unique_ptr<Process> program_;
  unsigned long window_ = 0;
};

class DesktopProgramScale : public DesktopProgram, public ::testing::WithParamInterface<int> {};

TEST_P(DesktopProgramScale, WindowShowsWhatTheHeadlessHostRenders) {
  start(GetParam());
  enter_values({"1.5", "0", "2", "4"});
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // a refresh or two

  // The same inputs headless, as a script.
  const std::string script = folder_.path() + "/same.script";
  std::ofstream(script) << buttons::move_to(buttons::nuova_onda())
                        << "\npress left\nrelease left\nwait 300\n"
                           "type 1.5\\n0\\n2\\n4\\n\nwait 1500\nshot headless.png\n";
  Process headless(SORGENTI_PROGRAM, {"SORGENTI_SCRIPT=" + script, "SORGENTI_HOST", "DISPLAY"},
                   folder_.path());
  int status = -1;
  ASSERT_TRUE(headless.wait(20000, status));
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << headless.errors();
  const std::string reference = folder_.path() + "/headless.png";

  // F12 writes the screen as shown, as the headless host writes it.
  ASSERT_TRUE(x_->xdotool("key F12"));
  std::string shot;
  ASSERT_TRUE(program_->next_line("/", kWait, &shot)) << program_->errors();
  EXPECT_TRUE(contents(shot) == contents(reference)) << shot << " differs from " << reference;

  // And the window itself, brought back to 640 × 480 pixel for pixel.
  const std::string window = folder_.path() + "/window.png";
  ASSERT_TRUE(x_->screenshot(window_, window));
  const std::string small = folder_.path() + "/window-1x.png";
  ASSERT_EQ(desktop_test::shell("convert " + window + " -sample " + std::to_string(100 / scale_) +
                                "% " + small),
            0);
  const std::string differing =
      desktop_test::shell_output("compare -metric AE " + small + " " + reference + " null:");
  EXPECT_EQ(differing, "0") << "pixels that differ from the headless run";
  EXPECT_EQ(desktop_test::shell_output("identify -format '%wx%h' " + window),
            std::to_string(640 * scale_) + "x" + std::to_string(480 * scale_));
}

// A decimal comma typed in the window is the point of the same values typed
// headless: "0,4" as the acceleration gives the summary "Accelerazione = 0.4".
TEST_F(DesktopProgram, ACommaTypedInAValueIsReadAsAPoint) {
  start(1);
  enter_values({"0", "0,4", "1", "2"});
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // a refresh or two
  const std::string script = folder_.path() + "/point.script";
  std::ofstream(script) << buttons::move_to(buttons::nuova_onda())
                        << "\npress left\nrelease left\nwait 300\n"
                           "type 0\\n0.4\\n1\\n2\\n\nwait 1500\nshot point.png\n";
  Process headless(SORGENTI_PROGRAM, {"SORGENTI_SCRIPT=" + script, "SORGENTI_HOST", "DISPLAY"},
                   folder_.path());
  int status = -1;
  ASSERT_TRUE(headless.wait(20000, status));
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << headless.errors();
  ASSERT_TRUE(x_->xdotool("key F12"));
  std::string shot;
  ASSERT_TRUE(program_->next_line("/", kWait, &shot)) << program_->errors();
  EXPECT_TRUE(contents(shot) == contents(folder_.path() + "/point.png"))
      << shot << " differs from the summary of 0.4 typed with a point";
}

INSTANTIATE_TEST_SUITE_P(Scale, DesktopProgramScale, ::testing::Values(1, 2),
                         [](const auto& p) { return "x" + std::to_string(p.param); });

class DesktopProgramEnd : public DesktopProgram, public ::testing::WithParamInterface<Moment> {};

TEST_P(DesktopProgramEnd, CloseButtonEndsAtOnceWithStatusZero) {
  start(1);
  reach(GetParam());
  x_->close(window_);
  int ms = 0;
  const int status = ended(ms);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_LT(ms, 1000);
  EXPECT_EQ(program_->errors(), "");
}

TEST_P(DesktopProgramEnd, CtrlCAndTermEndCleanlyWithTheirUsualStatus) {
  for (const int sig : {SIGINT, SIGTERM}) {
    start(1);
    reach(GetParam());
    program_->signal(sig);
    int ms = 0;
    const int status = ended(ms);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "status " << status;
    EXPECT_LT(ms, 1000);
    EXPECT_EQ(program_->errors(), "");
  }
}

INSTANTIATE_TEST_SUITE_P(When, DesktopProgramEnd,
                         ::testing::Values(Moment::main_loop, Moment::reading, Moment::animation,
                                           Moment::exit_dialog),
                         [](const auto& p) {
                           switch (p.param) {
                             case Moment::main_loop:
                               return std::string("InTheMainLoop");
                             case Moment::reading:
                               return std::string("InAReading");
                             case Moment::exit_dialog:
                               return std::string("InTheExitDialog");
                             default:
                               return std::string("InAnAnimation");
                           }
                         });

// At the front panel's slowest speed the start-up's drawing keeps the window
// waiting for its clock for seconds: a signal ends that wait, and the run,
// within a second all the same.
TEST(DesktopSlowest, SignalsEndTheWindowWithinASecondAtTheSlowestSpeed) {
  const std::string missing = desktop_test::missing_tool();
  if (!missing.empty()) SKIP_OR_FAIL_ON_CI(missing + " is not installed: no real-window tests");
  for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    Xserver x(840, 580);
    ASSERT_TRUE(x.ok()) << "Xvfb did not start";
    TempFolder folder;
    Process program(SORGENTI_PROGRAM,
                    {"DISPLAY=" + x.name(), "SDL_AUDIODRIVER=dummy", "SORGENTI_SCRIPT",
                     "SORGENTI_HOST", "SORGENTI_LESSON", "SORGENTI_SPEED=0.015625"},
                    folder.path());
    ASSERT_NE(x.find_window("SORGENTI E FRONTI", kWait), 0u) << program.errors();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    program.signal(sig);
    const auto sent = Clock::now();
    int status = -1;
    EXPECT_TRUE(program.wait(kWait, status)) << "the program did not end";
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent).count();
    std::printf("%s at speed 1/64 in the window: ended %lld ms after the signal\n", strsignal(sig),
                static_cast<long long>(ms));
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "status " << status;
    EXPECT_LT(ms, 1000);
  }
}

// A recording the window cannot complete (its file is a full device) ends the
// run with status 3 and the file's line, as a headless run does. A replay in
// the window writes only into SORGENTI_OUTPUT.
TEST(DesktopFiles, ARecordingThatCannotBeCompletedEndsWithStatusThree) {
  const std::string missing = desktop_test::missing_tool();
  if (!missing.empty()) GTEST_SKIP() << missing << " is not installed: no real-window tests";
  Xserver x(840, 580);
  ASSERT_TRUE(x.ok()) << "Xvfb did not start";
  TempFolder folder;
  ASSERT_EQ(symlink("/dev/full", (folder.path() + "/full.gif").c_str()), 0);
  std::ofstream(folder.path() + "/s.script") << "record full.gif\nwait 300\nend\n";
  Process program(
      SORGENTI_PROGRAM,
      {"DISPLAY=" + x.name(), "SDL_AUDIODRIVER=dummy", "SORGENTI_HOST=desktop",
       "SORGENTI_SCRIPT=s.script", "SORGENTI_OUTPUT=" + folder.path(), "SORGENTI_SPEED"},
      folder.path());
  int status = -1;
  ASSERT_TRUE(program.wait(kWait, status)) << "still running";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << "status " << status;
  EXPECT_NE(program.errors().find("full.gif: "), std::string::npos) << program.errors();
}

// Needs no display server at all.
TEST(DesktopNoDisplay, StartFailsWithStatusOneWithinTwoSeconds) {
  const struct {
    std::vector<std::string> environment;
    std::string says;
  } cases[] = {
      {{"DISPLAY", "WAYLAND_DISPLAY"},
       "Graphics error: desktop host: no display: DISPLAY is not set"},
      {{"DISPLAY=:7919", "WAYLAND_DISPLAY"}, "Graphics error: desktop host: no display: "},
  };
  for (const auto& c : cases) {
    std::vector<std::string> env = c.environment;
    env.insert(env.end(), {"SORGENTI_SCRIPT", "SORGENTI_HOST", "SDL_AUDIODRIVER=dummy"});
    TempFolder folder;
    const auto t = Clock::now();
    Process program(SORGENTI_PROGRAM, env, folder.path());
    int status = -1;
    ASSERT_TRUE(program.wait(2000, status)) << "still running after two seconds";
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count(),
              2000);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "status " << status;
    std::ostringstream out;
    for (const std::string& line : program.lines()) out << line << '\n';
    EXPECT_NE(out.str().find(c.says), std::string::npos) << out.str();
  }
}

}  // namespace
