// A lesson and values by setting, in a real window under Xvfb: they play by
// themselves, and when they are over the program goes on in the user's hands;
// nothing is written.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/hosts/desktop/session.h"

namespace {

using desktop_test::Process;
using desktop_test::TempFolder;
using desktop_test::Xserver;

constexpr int kWait = 5000;

struct Demonstration {
  const char* setting;
  int seconds;  // until it is surely over
};

class DesktopLesson : public ::testing::TestWithParam<Demonstration> {};

// The 640 × 480 window's pixels, RGB; empty when the screenshot failed.
std::vector<unsigned char> window_pixels(Xserver& x, unsigned long window,
                                         const std::string& folder) {
  const std::string png = folder + "/window.png", rgb = folder + "/window.rgb";
  if (!x.screenshot(window, png) ||
      desktop_test::shell("convert " + png + " -depth 8 rgb:" + rgb) != 0) {
    return {};
  }
  std::FILE* f = std::fopen(rgb.c_str(), "rb");
  if (f == nullptr) return {};
  std::vector<unsigned char> px(640 * 480 * 3);
  const size_t got = std::fread(px.data(), 1, px.size(), f);
  std::fclose(f);
  if (got != px.size()) return {};
  return px;
}

// Green pixels in the animation's panel of a 640 × 480 window: the fronts.
int fronts(Xserver& x, unsigned long window, const std::string& folder) {
  const std::vector<unsigned char> px = window_pixels(x, window, folder);
  if (px.empty()) return -1;
  int n = 0;
  for (int y = 124; y <= 456; ++y) {
    for (int x0 = 24; x0 <= 616; ++x0) {
      const unsigned char* c = &px[(static_cast<size_t>(y) * 640 + static_cast<size_t>(x0)) * 3];
      n += c[1] > 100 && c[0] < 100 && c[2] < 100;
    }
  }
  return n;
}

TEST_P(DesktopLesson, PlaysThenHandsTheProgramOver) {
  const std::string missing = desktop_test::missing_tool();
  if (!missing.empty()) GTEST_SKIP() << missing << " is not installed: no real-window tests";
  const Demonstration d = GetParam();
  Xserver x(840, 580);
  ASSERT_TRUE(x.ok()) << "Xvfb did not start";
  TempFolder folder;
  Process program(SORGENTI_PROGRAM,
                  {"DISPLAY=" + x.name(), "SDL_AUDIODRIVER=dummy", "SORGENTI_SCRIPT",
                   "SORGENTI_HOST", "SORGENTI_SPEED", d.setting},
                  folder.path());
  const unsigned long window = x.find_window("SORGENTI E FRONTI", kWait);
  ASSERT_NE(window, 0u) << program.errors();
  std::this_thread::sleep_for(std::chrono::seconds(d.seconds));
  int status = 0;
  EXPECT_FALSE(program.wait(0, status)) << "the program goes on after the demonstration";
  EXPECT_GT(fronts(x, window, folder.path()), 200) << "the animation was drawn";
  EXPECT_EQ(desktop_test::shell_output("ls " + folder.path() + " | grep -v window"), "")
      << "nothing written";
  x.close(window);
  ASSERT_TRUE(program.wait(kWait, status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << program.errors();
}

INSTANTIATE_TEST_SUITE_P(Settings, DesktopLesson,
                         ::testing::Values(Demonstration{"SORGENTI_LESSON=faster_than_wave", 5},
                                           Demonstration{"SORGENTI_VALUES=3;0;1;2", 3}),
                         [](const ::testing::TestParamInfo<Demonstration>& run) {
                           return std::string(run.index == 0 ? "Lesson" : "Values");
                         });

// Waits up to ms for the window's title to hold (or, with holds false, to
// lose) the word; true when it did.
bool title_becomes(Xserver& x, unsigned long window, const std::string& word, bool holds, int ms) {
  for (int waited = 0; waited <= ms; waited += 20) {
    if ((x.title(window).find(word) != std::string::npos) == holds) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// A lesson holds at its pause with the screen as it is; F6 moves it on by a
// frame at a time and leaves it paused; F9 resumes the animation.
TEST(DesktopLessonPause, HoldsStepsByAFrameAndResumes) {
  const std::string missing = desktop_test::missing_tool();
  if (!missing.empty()) GTEST_SKIP() << missing << " is not installed: no real-window tests";
  Xserver x(840, 580);
  ASSERT_TRUE(x.ok()) << "Xvfb did not start";
  TempFolder folder;
  Process program(SORGENTI_PROGRAM,
                  {"DISPLAY=" + x.name(), "SDL_AUDIODRIVER=dummy", "SORGENTI_SCRIPT",
                   "SORGENTI_HOST", "SORGENTI_SPEED", "SORGENTI_LESSON=piu_veloce_dell_onda"},
                  folder.path());
  const unsigned long window = x.find_window("SORGENTI E FRONTI", kWait);
  ASSERT_NE(window, 0u) << program.errors();
  ASSERT_TRUE(title_becomes(x, window, "(pausa)", true, 8000)) << x.title(window);
  const auto held = window_pixels(x, window, folder.path());
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  EXPECT_EQ(window_pixels(x, window, folder.path()), held) << "the screen stays as it is";
  EXPECT_GT(fronts(x, window, folder.path()), 200) << "the lesson's cone is on the screen";

  ASSERT_TRUE(x.xdotool("key --delay 100 F6 F6 F6"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const auto stepped = window_pixels(x, window, folder.path());
  EXPECT_NE(stepped, held) << "three frames on";
  EXPECT_NE(x.title(window).find("(pausa)"), std::string::npos) << "and paused again";
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(window_pixels(x, window, folder.path()), stepped) << "nothing moves between steps";

  ASSERT_TRUE(x.xdotool("key F9"));
  ASSERT_TRUE(title_becomes(x, window, "(pausa)", false, kWait)) << x.title(window);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_NE(window_pixels(x, window, folder.path()), stepped) << "the animation goes on";
  int status = 0;
  EXPECT_FALSE(program.wait(0, status)) << "the program goes on";
  x.close(window);
  ASSERT_TRUE(program.wait(kWait, status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << program.errors();
}

}  // namespace
