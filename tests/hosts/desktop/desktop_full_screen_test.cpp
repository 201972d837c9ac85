// Full screen under Xvfb without a window manager, with the probe: F11 covers
// the display, the picture fills it as far as 4:3 allows with every screen
// pixel n or n + 1 pixels wide, centred; clicks anywhere in it reach the pixel
// shown there; F11 again puts the window back. SORGENTI_SCALE=whole keeps a
// whole scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/hosts/desktop/session.h"

namespace {

using desktop_test::Process;
using desktop_test::TempFolder;
using desktop_test::Xserver;

constexpr int kWait = 5000;

struct Display {
  int w, h;
};

void PrintTo(const Display& d, std::ostream* out) {
  *out << d.w << " x " << d.h;
}

// What the probe draws: a white frame round the screen and a red square at
// (10, 10)–(49, 49).
struct Picture {
  int left = -1, top = -1, right = -1, bottom = -1;  // the frame's outer edges
  int left_line = 0;                                 // the frame's left line, output pixels
};

class DesktopFullScreen : public ::testing::TestWithParam<Display> {
 protected:
  void start(const Display& d, const std::vector<std::string>& extra = {}) {
    const std::string missing = desktop_test::missing_tool();
    if (!missing.empty()) GTEST_SKIP() << missing << " is not installed: no real-window tests";
    display_ = d;
    x_ = std::make_unique<Xserver>(d.w, d.h);
    ASSERT_TRUE(x_->ok()) << "Xvfb did not start";
    std::vector<std::string> env{"DISPLAY=" + x_->name(), "SDL_AUDIODRIVER=dummy",
                                 "SORGENTI_SCRIPT",       "SORGENTI_HOST=desktop",
                                 "SORGENTI_SPEED",        "SORGENTI_SCALE"};
    env.insert(env.end(), extra.begin(), extra.end());
    probe_ = std::make_unique<Process>(DESKTOP_PROBE, env, folder_.path());
    ASSERT_TRUE(probe_->next_line("ready", kWait)) << probe_->errors();
    window_ = x_->find_window("SORGENTI E FRONTI", kWait);
    ASSERT_NE(window_, 0u);
    ASSERT_TRUE(window_size(windowed_w_, windowed_h_));
  }

  bool window_size(int& w, int& h) { return x_->size(window_, w, h); }

  // Presses F11 with the pointer over the window and waits for the window to
  // take the size wanted.
  bool f11_until(int w, int h) {
    if (!x_->xdotool("mousemove 2 2 key F11")) return false;
    int now_w = 0, now_h = 0;
    for (int i = 0; i < 200; ++i) {
      if (window_size(now_w, now_h) && now_w == w && now_h == h) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // a present or two
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ADD_FAILURE() << "the window is " << now_w << " x " << now_h << ", not " << w << " x " << h;
    return false;
  }

  // The window's picture as the server shows it.
  Picture picture() {
    Picture p;
    const std::string png = folder_.path() + "/window.png";
    const std::string rgb = folder_.path() + "/window.rgb";
    if (!x_->screenshot(window_, png) ||
        desktop_test::shell("convert " + png + " -depth 8 rgb:" + rgb) != 0) {
      ADD_FAILURE() << "no screenshot";
      return p;
    }
    std::FILE* f = std::fopen(rgb.c_str(), "rb");
    std::vector<unsigned char> px(static_cast<size_t>(display_.w) *
                                  static_cast<size_t>(display_.h) * 3);
    const size_t got = f != nullptr ? std::fread(px.data(), 1, px.size(), f) : 0;
    if (f != nullptr) std::fclose(f);
    if (got != px.size()) {
      ADD_FAILURE() << "the screenshot is not " << display_.w << " x " << display_.h;
      return p;
    }
    const auto white = [&](int x, int y) {
      const unsigned char* c =
          &px[(static_cast<size_t>(y) * static_cast<size_t>(display_.w) + static_cast<size_t>(x)) *
              3];
      return c[0] > 200 && c[1] > 200 && c[2] > 200;
    };
    for (int y = 0; y < display_.h; ++y) {
      for (int x = 0; x < display_.w; ++x) {
        if (!white(x, y)) continue;
        if (p.left < 0 || x < p.left) p.left = x;
        if (x > p.right) p.right = x;
        if (p.top < 0) p.top = y;
        p.bottom = y;
      }
    }
    // The frame's left line, half-way down: screen column 0.
    if (p.top < 0) return p;
    const int middle = (p.top + p.bottom) / 2;
    int run = 0;
    while (p.left + run <= p.right && white(p.left + run, middle)) ++run;
    p.left_line = run;
    return p;
  }

  // The centre of screen pixel s of a picture side starting at `at`, `extent` long.
  static int centre(int at, int extent, int s, int pixels) {
    // The output span of s: the points whose centres fall in it.
    int first = -1, last = -1;
    for (int d = 0; d < extent; ++d) {
      if ((2 * d + 1) * pixels / (2 * extent) != s) continue;
      if (first < 0) first = d;
      last = d;
    }
    return at + (first + last) / 2;
  }

  Display display_{};
  TempFolder folder_;
  std::unique_ptr<Xserver> x_;
  std::unique_ptr<Process> probe_;
  unsigned long window_ = 0;
  int windowed_w_ = 0, windowed_h_ = 0;
};

TEST_P(DesktopFullScreen, FillsTheDisplayAndMapsThePointerBackExactly) {
  const Display d = GetParam();
  start(d);
  ASSERT_TRUE(f11_until(d.w, d.h));
  const Picture p = picture();
  const int w = p.right - p.left + 1, h = p.bottom - p.top + 1;
  const int want_h = std::min(d.h, d.w * 3 / 4), want_w = want_h * 4 / 3;
  std::printf("fill %d x %d: picture %d x %d, height %.1f %% of the screen\n", d.w, d.h, w, h,
              100.0 * h / d.h);
  EXPECT_EQ(w, want_w);
  EXPECT_EQ(h, want_h);
  EXPECT_GE(h * 100, d.h * 95) << "the picture's height is under 95 % of the screen's";
  EXPECT_EQ(p.left, (d.w - want_w) / 2) << "centred";
  EXPECT_EQ(p.top, (d.h - want_h) / 2) << "centred";
  // The frame's left line is one screen column: n or n + 1 output pixels.
  const int n = want_w / 640;
  EXPECT_TRUE(p.left_line == n || p.left_line == n + 1) << p.left_line;

  // Clicks at the centre and at the edges of screen pixels reach those pixels.
  struct Point {
    int x, y;
  } points[] = {{0, 0}, {639, 479}, {320, 240}, {17, 333}, {601, 5}};
  for (const Point& s : points) {
    const int ox = centre(p.left, w, s.x, 640), oy = centre(p.top, h, s.y, 480);
    ASSERT_TRUE(
        x_->xdotool("mousemove " + std::to_string(ox) + " " + std::to_string(oy) + " click 1"));
    const std::string want = "buttons 1 at " + std::to_string(s.x) + " " + std::to_string(s.y);
    std::string line;
    EXPECT_TRUE(probe_->next_line("buttons 1", kWait, &line));
    EXPECT_EQ(line, want) << "clicked at output " << ox << ", " << oy;
    EXPECT_TRUE(probe_->next_line("buttons 0", kWait));
  }

  // F11 again: the window as it was.
  ASSERT_TRUE(f11_until(windowed_w_, windowed_h_));
}

INSTANTIATE_TEST_SUITE_P(Screens, DesktopFullScreen,
                         ::testing::Values(Display{1024, 768}, Display{1280, 800},
                                           Display{1366, 768}, Display{1920, 1080}),
                         [](const ::testing::TestParamInfo<Display>& screen) {
                           return std::to_string(screen.param.w) + "x" +
                                  std::to_string(screen.param.h);
                         });

class DesktopFullScreenWhole : public DesktopFullScreen {};

TEST_F(DesktopFullScreenWhole, WholeScaleSettingKeepsAWholeScale) {
  start({1024, 768}, {"SORGENTI_SCALE=whole"});
  ASSERT_TRUE(f11_until(1024, 768));
  const Picture p = picture();
  EXPECT_EQ(p.right - p.left + 1, 640);
  EXPECT_EQ(p.bottom - p.top + 1, 480);
  EXPECT_EQ(p.left, 192);
  EXPECT_EQ(p.top, 144);
}

}  // namespace
