// The observers in a real window under Xvfb: F5 and a click place one while a
// script plays, and the program's screen stays byte for byte what a headless
// run of the script without an observer gives; its mark shows over the
// picture and its readout in a band the window grows for; F5 held writes the
// table and the sound, read back here, and the window shrinks again. The click
// that places one never reaches the program, and the title asks for it; F4
// says "(ascolta)" in the title; SORGENTI_OBSERVER outside the drawing panel
// ends the run with status 2.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/hosts/shared/observer_table.h"
#include "tests/hosts/desktop/session.h"
#include "tests/support/buttons.h"
#include "tests/support/image_files.h"
#include "tests/support/skip_or_fail.h"

namespace {

namespace fs = std::filesystem;
using desktop_test::Process;
using desktop_test::TempFolder;
using desktop_test::Xserver;

constexpr int kWait = 5000;
constexpr int kObserverX = 400, kObserverY = 290;

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void sleep_ms(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The four values of a source slower than its wave, the animation, and a
// screenshot of it at a moment of the machine's time.
std::string animation_script() {
  std::ostringstream s;
  s << "wait 300\n"
    << buttons::move_to(buttons::nuova_onda()) << "\npress left\nwait 50\nrelease left\n"
    << "type 1\\n0\\n1\\n2\\n\nwait 200\n"
    << buttons::move_to(buttons::disegna_onda()) << "\npress left\nwait 50\nrelease left\n"
    << "wait 4000\nshot frame.png\n";
  return s.str();
}

// A window's picture: the X screenshot as RGB triples.
struct Picture {
  int w = 0, h = 0;
  test_images::Rgb rgb;
  const uint8_t* at(int x, int y) const {
    return &rgb[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3];
  }
};

bool orange(const uint8_t* c) {
  return c[0] == 255 && c[1] == 140 && c[2] == 0;
}

class DesktopObserver : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string missing = desktop_test::missing_tool();
    if (!missing.empty()) SKIP_OR_FAIL_ON_CI(missing + " is not installed: no real-window tests");
    x_ = std::make_unique<Xserver>(1000, 800);  // scale 1, with room for the band
    ASSERT_TRUE(x_->ok()) << "Xvfb did not start";
  }

  void start(const std::string& binary, const std::vector<std::string>& environment) {
    std::vector<std::string> env = {"DISPLAY=" + x_->name(), "SDL_AUDIODRIVER=dummy",
                                    "SORGENTI_SPEED", "SORGENTI_OBSERVER"};
    env.insert(env.end(), environment.begin(), environment.end());
    program_ = std::make_unique<Process>(binary, env, folder_.path());
    window_ = x_->find_window("SORGENTI E FRONTI", kWait);
    ASSERT_NE(window_, 0u) << program_->errors();
  }

  void move_to(int x, int y) {
    ASSERT_TRUE(x_->xdotool("mousemove 0 0 mousemove --sync --window " + std::to_string(window_) +
                            " " + std::to_string(x) + " " + std::to_string(y)));
  }
  void place_observer(int x, int y) {
    ASSERT_TRUE(x_->xdotool("key F5"));
    move_to(x, y);
    ASSERT_TRUE(x_->xdotool("click 1"));
  }

  bool size_becomes(int w, int h) {
    int sw = 0, sh = 0;
    for (int i = 0; i < kWait / 10; ++i) {
      if (x_->size(window_, sw, sh) && sw == w && sh == h) return true;
      sleep_ms(10);
    }
    ADD_FAILURE() << "the window is " << sw << " x " << sh << ", not " << w << " x " << h;
    return false;
  }
  bool title_has(const std::string& words, bool has = true) {
    for (int i = 0; i < kWait / 10; ++i) {
      if ((x_->title(window_).find(words) != std::string::npos) == has) return true;
      sleep_ms(10);
    }
    return false;
  }

  Picture window_picture() {
    Picture p;
    const std::string png = folder_.path() + "/window.png";
    if (!x_->screenshot(window_, png)) return p;
    const test_images::Png read = test_images::read_png(png);
    if (!read.complete) return p;
    p.w = read.width;
    p.h = read.height;
    p.rgb = read.rgb;
    return p;
  }

  TempFolder folder_;
  std::unique_ptr<Xserver> x_;
  std::unique_ptr<Process> program_;
  unsigned long window_ = 0;
};

TEST_F(DesktopObserver, PlacedMarkedReadOutThenRemovedWithItsFilesAndTheScreenUntouched) {
  const std::string script = folder_.path() + "/animation.script";
  std::ofstream(script) << animation_script();
  // The same script headless, without an observer: the reference screen.
  const std::string reference = folder_.path() + "/headless";
  fs::create_directory(reference);
  RunStart headless;
  headless.environment = {"SORGENTI_HOST=headless", "SORGENTI_SPEED", "SORGENTI_OBSERVER",
                          "SORGENTI_OUTPUT=" + reference, "SORGENTI_SCRIPT=" + script};
  const RunOutcome reference_run = run_to_end(SORGENTI_PROGRAM, headless);
  ASSERT_EQ(reference_run.status, 0) << reference_run.errors;

  const std::string shown = folder_.path() + "/window";
  fs::create_directory(shown);
  start(SORGENTI_PROGRAM,
        {"SORGENTI_HOST=desktop", "SORGENTI_SCRIPT=" + script, "SORGENTI_OUTPUT=" + shown});
  int w = 0, h = 0;
  ASSERT_TRUE(x_->size(window_, w, h));
  ASSERT_EQ(w, 640);
  ASSERT_EQ(h, 480);

  // During the animation: the observer ahead of the source.
  sleep_ms(1500);
  place_observer(kObserverX, kObserverY);
  ASSERT_TRUE(size_becomes(640, 576)) << "one observer's band: six lines of 16 pixels";

  // The screen the script shoots is the program's alone.
  const std::string frame = shown + "/frame.png";
  for (int i = 0; i < 1000 && !fs::exists(frame); ++i) sleep_ms(10);
  sleep_ms(200);  // written whole
  EXPECT_TRUE(contents(frame) == contents(reference + "/frame.png"))
      << "the window's shot differs from the headless run's";

  // The window shows the mark around the observer's pixel, and nowhere else
  // on the picture; the band under it holds the readout's text.
  const Picture p = window_picture();
  ASSERT_EQ(p.w, 640);
  ASSERT_EQ(p.h, 576);
  int near = 0, far = 0, text = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const bool close = std::abs(x - kObserverX) <= 20 && std::abs(y - kObserverY) <= 20;
      (close ? near : far) += orange(p.at(x, y));
    }
  }
  for (int y = 480; y < 576; ++y) {
    for (int x = 0; x < 640; ++x) text += p.at(x, y)[0] != 0 || p.at(x, y)[1] != 0;
  }
  EXPECT_GT(near, 20) << "the ring and its letter";
  EXPECT_EQ(far, 0);
  EXPECT_FALSE(orange(p.at(kObserverX, kObserverY))) << "the observer's own pixel stays visible";
  EXPECT_GT(text, 500) << "the readout in the band";

  // F5 held for more than a second: the table and the sound, then removal.
  ASSERT_TRUE(x_->xdotool("keydown F5"));
  sleep_ms(1300);
  ASSERT_TRUE(x_->xdotool("keyup F5"));
  std::string csv, wav;
  ASSERT_TRUE(program_->next_line("/", kWait, &csv)) << program_->errors();
  ASSERT_TRUE(program_->next_line("/", kWait, &wav)) << program_->errors();
  EXPECT_EQ(csv.rfind(shown + "/sorgenti-e-fronti-", 0), 0u) << csv;
  ASSERT_EQ(csv.substr(csv.size() - 4), ".csv");
  EXPECT_EQ(wav, csv.substr(0, csv.size() - 4) + "-A.wav");
  EXPECT_TRUE(size_becomes(640, 480)) << "the band goes with the observers";

  // Rows end in CR LF, as a spreadsheet writes them.
  std::istringstream table(contents(csv));
  std::string line;
  std::getline(table, line, '\n');
  EXPECT_EQ(line, std::string(platform::kObserverTableHeader) + "\r");
  int rows = 0;
  while (std::getline(table, line, '\n')) {
    EXPECT_EQ(line.rfind("A;400;290;", 0), 0u) << line;
    ++rows;
  }
  EXPECT_GT(rows, 3) << "fronts reached the observer ahead within the run";

  // One click in the sound for each arrival: a sample off the silence after
  // a run of silence.
  const std::string sound = contents(wav);
  ASSERT_GT(sound.size(), 44u);
  EXPECT_EQ(sound.substr(0, 4), "RIFF");
  EXPECT_EQ(sound.substr(8, 4), "WAVE");
  int clicks = 0, silent = 1000;
  for (size_t i = 44; i < sound.size(); ++i) {
    const bool quiet = static_cast<uint8_t>(sound[i]) == 128;
    if (!quiet && silent >= 40) ++clicks;
    silent = quiet ? silent + 1 : 0;
  }
  EXPECT_EQ(clicks, rows);

  const Picture after = window_picture();
  int marks = 0;
  for (size_t i = 0; i + 2 < after.rgb.size(); i += 3) marks += orange(&after.rgb[i]);
  EXPECT_EQ(marks, 0) << "no mark is left";
}

// The probe reports every button the program sees: the click that places an
// observer is not one of them, the next plain click is.
TEST_F(DesktopObserver, ThePlacingClickNeverReachesTheProgram) {
  start(DESKTOP_PROBE, {"SORGENTI_HOST=desktop", "SORGENTI_SCRIPT"});
  ASSERT_TRUE(program_->next_line("ready", kWait)) << program_->errors();
  ASSERT_TRUE(x_->xdotool("key F5"));
  EXPECT_TRUE(title_has("(clic: osservatore)")) << "the window waits for the click";
  move_to(300, 300);
  ASSERT_TRUE(x_->xdotool("click 1"));
  ASSERT_TRUE(size_becomes(640, 576));
  EXPECT_TRUE(title_has("(clic: osservatore)", false));
  move_to(200, 200);
  ASSERT_TRUE(x_->xdotool("click 1"));
  std::string line;
  ASSERT_TRUE(program_->next_line("buttons 1", kWait, &line));
  EXPECT_EQ(line, "buttons 1 at 200 200") << "the first click the program sees is the second";
}

TEST_F(DesktopObserver, F4ListensAndSaysSoInTheTitle) {
  start(SORGENTI_PROGRAM,
        {"SORGENTI_SCRIPT", "SORGENTI_HOST=desktop",
         "SORGENTI_OBSERVER=" + std::to_string(kObserverX) + "," + std::to_string(kObserverY)});
  ASSERT_TRUE(size_becomes(640, 576)) << "an observer placed at the start has its band";
  ASSERT_TRUE(x_->xdotool("key F4"));
  EXPECT_TRUE(title_has("(ascolta)"));
  ASSERT_TRUE(x_->xdotool("key F4"));
  EXPECT_TRUE(title_has("(ascolta)", false));
}

// Full screen on a 16:9 display: the picture 960 x 720 at 160, as without an
// observer, pixel for pixel but for the mark; the band in the right margin.
TEST(DesktopObserverFullScreen, ThePictureKeepsItsSizeAndTheBandTakesTheMargin) {
  const std::string missing = desktop_test::missing_tool();
  if (!missing.empty()) SKIP_OR_FAIL_ON_CI(missing + " is not installed: no real-window tests");
  Xserver x(1280, 720);
  ASSERT_TRUE(x.ok()) << "Xvfb did not start";
  TempFolder folder;
  auto full_screen = [&](const std::string& observer) {
    Process program(
        SORGENTI_PROGRAM,
        {"DISPLAY=" + x.name(), "SDL_AUDIODRIVER=dummy", "SORGENTI_SCRIPT", "SORGENTI_HOST=desktop",
         "SORGENTI_SPEED", "SORGENTI_SCALE", "SORGENTI_OBSERVER=" + observer},
        folder.path());
    Picture p;
    const unsigned long window = x.find_window("SORGENTI E FRONTI", kWait);
    EXPECT_NE(window, 0u) << program.errors();
    if (window == 0 || !x.xdotool("mousemove 2 2 key F11")) return p;
    int w = 0, h = 0;
    for (int i = 0; i < 300 && !(x.size(window, w, h) && w == 1280 && h == 720); ++i) sleep_ms(10);
    sleep_ms(1000);  // the main screen drawn, and a present or two
    const std::string png = folder.path() + "/full.png";
    if (!x.screenshot(window, png)) return p;
    const test_images::Png read = test_images::read_png(png);
    p.w = read.width;
    p.h = read.height;
    p.rgb = read.rgb;
    x.close(window);
    int status = 0;
    EXPECT_TRUE(program.wait(kWait, status));
    return p;
  };
  const Picture alone = full_screen("");
  const Picture with = full_screen(std::to_string(kObserverX) + "," + std::to_string(kObserverY));
  ASSERT_EQ(alone.w, 1280);
  ASSERT_EQ(with.w, 1280);
  ASSERT_EQ(alone.h, 720);
  ASSERT_EQ(with.h, 720);
  // The observer's pixel at 160 + 1.5 x, 1.5 y: the mark within 30 of it.
  const int mx = 160 + kObserverX * 3 / 2, my = kObserverY * 3 / 2;
  int differ = 0, band = 0;
  for (int y = 0; y < 720; ++y) {
    for (int x0 = 0; x0 < 1280; ++x0) {
      const bool same = std::equal(alone.at(x0, y), alone.at(x0, y) + 3, with.at(x0, y));
      if (x0 >= 1120) {
        band += orange(with.at(x0, y));
      } else if (std::abs(x0 - mx) > 30 || std::abs(y - my) > 30) {
        differ += !same;
      }
    }
  }
  EXPECT_EQ(differ, 0) << "the picture and the left margin are as without an observer";
  EXPECT_GT(band, 50) << "the observer's heading in the right margin";
}

TEST(DesktopObserverSetting, OutsideTheDrawingPanelEndsWithStatusTwoAndOneLine) {
  const std::string missing = desktop_test::missing_tool();
  if (!missing.empty()) SKIP_OR_FAIL_ON_CI(missing + " is not installed: no real-window tests");
  Xserver x(840, 580);
  ASSERT_TRUE(x.ok()) << "Xvfb did not start";
  for (const char* value : {"10,10", "320,300;700,300", "320", "a,b"}) {
    RunStart start;
    start.environment = {"DISPLAY=" + x.name(), "SDL_AUDIODRIVER=dummy", "SORGENTI_HOST=desktop",
                         "SORGENTI_SCRIPT", std::string("SORGENTI_OBSERVER=") + value};
    const RunOutcome run = run_to_end(SORGENTI_PROGRAM, start, 10000);
    EXPECT_EQ(run.status, 2) << value;
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << value << run.errors;
    EXPECT_NE(run.errors.find("SORGENTI_OBSERVER"), std::string::npos) << run.errors;
  }
}

}  // namespace
