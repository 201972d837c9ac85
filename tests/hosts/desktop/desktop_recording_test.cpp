// Recordings and replays in a real window under Xvfb: a run recorded with F10
// (with a pause and a speed change inside) gives a script whose headless
// replay makes the frames of the recorded GIF; a prepared lesson replayed in
// the window writes nothing and leaves the window open under the user's hands.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/hosts/desktop/session.h"
#include "tests/support/buttons.h"
#include "tests/support/image_files.h"

namespace {

namespace fs = std::filesystem;
using desktop_test::Process;
using desktop_test::TempFolder;
using desktop_test::Xserver;
using Clock = std::chrono::steady_clock;

constexpr int kWait = 5000;
constexpr int kWidth = 640;

// The animation's viewport, where frames depend on when the run was stopped.
constexpr int kLeft = 24, kTop = 124, kRight = 616, kBottom = 456;

using test_images::Rgb;

struct Gif {
  std::vector<Rgb> frames;  // each laid over the ones before, as a viewer shows it
  int total_cs = 0;
};

// The frames of a GIF, each as keep() makes it of the screen a viewer shows.
template <typename Keep>
Gif read_gif(const std::string& path, Keep&& keep) {
  Gif out;
  test_images::read_gif(path, [&](const Rgb& canvas, int delay_cs) {
    out.total_cs += delay_cs;
    out.frames.push_back(keep(canvas));
  });
  return out;
}

// The animation's viewport (inside), or the screen with the viewport black.
Rgb part(const Rgb& rgb, bool inside) {
  const auto at = [](int x, int y) {
    return static_cast<std::ptrdiff_t>((static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) *
                                       3);
  };
  if (!inside) {
    Rgb out = rgb;
    for (int y = kTop; y <= kBottom; ++y)
      std::fill(out.begin() + at(kLeft, y), out.begin() + at(kRight + 1, y), 0);
    return out;
  }
  Rgb out;
  for (int y = kTop; y <= kBottom; ++y)
    out.insert(out.end(), rgb.begin() + at(kLeft, y), rgb.begin() + at(kRight + 1, y));
  return out;
}

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The same run slowed down eight times: every animation frame is shown long
// enough to stay in the GIF, so it holds every frame the run can draw.
std::string slowed(const std::string& script) {
  std::istringstream in(script);
  std::ostringstream out;
  out << "speed 0.125\n";
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string command, value;
    words >> command >> value;
    if (command == "wait") {
      out << "wait " << std::stoull(value) * 8 << '\n';
    } else if (command == "speed") {
      out << "speed " << std::stod(value) / 8 << '\n';
    } else {
      out << line << '\n';
    }
  }
  return out.str();
}

// Runs a script headless with its files in folder.
int replay(const std::string& script, const std::string& folder) {
  RunStart start;
  start.environment = {"SORGENTI_HOST=headless", "SORGENTI_SPEED=", "SORGENTI_OUTPUT=" + folder,
                       "SORGENTI_SCRIPT=" + script};
  return run_to_end(SORGENTI_PROGRAM, start).status;
}

class DesktopWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string missing = desktop_test::missing_tool();
    if (!missing.empty()) GTEST_SKIP() << missing << " is not installed: no real-window tests";
    x_ = std::make_unique<Xserver>(840, 580);
    ASSERT_TRUE(x_->ok()) << "Xvfb did not start";
  }

  void start(const std::vector<std::string>& environment) {
    std::vector<std::string> env = {"DISPLAY=" + x_->name(), "SDL_AUDIODRIVER=dummy",
                                    "SORGENTI_SPEED"};
    env.insert(env.end(), environment.begin(), environment.end());
    program_ = std::make_unique<Process>(SORGENTI_PROGRAM, env, folder_.path());
    window_ = x_->find_window("SORGENTI E FRONTI", kWait);
    ASSERT_NE(window_, 0u) << program_->errors();
  }

  void move_to(int x, int y) {
    ASSERT_TRUE(x_->xdotool("mousemove 0 0 mousemove --sync --window " + std::to_string(window_) +
                            " " + std::to_string(x) + " " + std::to_string(y)));
  }
  void click_at(int x, int y, int button = 1) {
    move_to(x, y);
    ASSERT_TRUE(x_->xdotool("click " + std::to_string(button)));
  }
  void click_at(buttons::ScreenPoint p) { click_at(p.x, p.y); }
  bool pointer_becomes(bool shown) {
    for (int i = 0; i < kWait / 10; ++i) {
      if (x_->pointer_shown() == shown) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  bool title_has(const std::string& words) {
    for (int i = 0; i < kWait / 10; ++i) {
      if (x_->title(window_).find(words) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  static void sleep_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

  // The window's close button; the wait status.
  int close() {
    x_->close(window_);
    int status = -1;
    EXPECT_TRUE(program_->wait(kWait, status)) << "the program did not end";
    return status;
  }

  TempFolder folder_;
  std::unique_ptr<Xserver> x_;
  std::unique_ptr<Process> program_;
  unsigned long window_ = 0;
};

TEST_F(DesktopWindow, ARecordingsScriptReplayedHeadlessMakesItsFrames) {
  TempFolder output;
  start({"SORGENTI_SCRIPT", "SORGENTI_HOST", "SORGENTI_OUTPUT=" + output.path()});
  move_to(320, 300);
  ASSERT_TRUE(pointer_becomes(true)) << "the main loop shows the pointer";
  // Before the recording: the values of an accelerating source.
  click_at(buttons::nuova_onda());
  ASSERT_TRUE(pointer_becomes(false));
  for (const char* v : {"0", "0.4", "1", "2"}) {
    ASSERT_TRUE(x_->xdotool(std::string("type --delay 20 '") + v + "'"));
    ASSERT_TRUE(x_->xdotool("key Return"));
  }
  ASSERT_TRUE(pointer_becomes(true));

  ASSERT_TRUE(x_->xdotool("key F10"));
  ASSERT_TRUE(title_has("(registrazione 0:0")) << x_->title(window_);
  const auto began = Clock::now();
  click_at(buttons::disegna_onda());
  sleep_ms(1000);
  ASSERT_TRUE(x_->xdotool("key F9"));
  ASSERT_TRUE(title_has("(pausa)"));
  sleep_ms(1000);
  ASSERT_TRUE(x_->xdotool("key F9"));
  ASSERT_TRUE(x_->xdotool("key F8"));
  sleep_ms(1000);
  ASSERT_TRUE(x_->xdotool("click 3"));  // the right button ends the animation
  ASSERT_TRUE(pointer_becomes(true));
  sleep_ms(300);
  ASSERT_TRUE(x_->xdotool("key F10"));
  const double seen_cs = std::chrono::duration<double>(Clock::now() - began).count() * 100;
  std::string gif_path, script_path;
  ASSERT_TRUE(program_->next_line(output.path() + "/sorgenti-e-fronti-", kWait, &gif_path));
  ASSERT_TRUE(program_->next_line(output.path() + "/sorgenti-e-fronti-", kWait, &script_path));
  EXPECT_EQ(script_path, gif_path.substr(0, gif_path.size() - 4) + ".script");
  EXPECT_TRUE(title_has("SORGENTI E FRONTI")) << "the title no longer says recording";
  EXPECT_EQ(x_->title(window_).find("registrazione"), std::string::npos);
  const int status = close();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << program_->errors();

  const std::string script = contents(script_path);
  EXPECT_NE(script.find("\nspeed 2\n"), std::string::npos) << script;
  TempFolder again, slow;
  ASSERT_EQ(replay(script_path, again.path()), 0);
  std::ofstream(slow.path() + "/slow.script") << slowed(script);
  ASSERT_EQ(replay(slow.path() + "/slow.script", slow.path()), 0);

  const std::string name = fs::path(gif_path).filename().string();
  const auto whole = [](const Rgb& rgb) { return rgb; };
  const auto viewport = [](const Rgb& rgb) { return part(rgb, true); };
  const Gif recorded = read_gif(gif_path, whole);
  const Gif replayed = read_gif(again.path() + "/" + name, whole);
  const Gif every_frame = read_gif(slow.path() + "/" + name, viewport);
  ASSERT_GT(recorded.frames.size(), 20u);
  ASSERT_FALSE(replayed.frames.empty());
  ASSERT_FALSE(every_frame.frames.empty());

  // The pause adds nothing: the GIF lasts the span less the second paused, and
  // its replay as long within a few polls.
  EXPECT_LT(recorded.total_cs, seen_cs - 80) << "seen for " << seen_cs << " cs";
  EXPECT_NEAR(recorded.total_cs, replayed.total_cs, 10);
  // The static screens exactly: the values entered, and around the stopped animation.
  EXPECT_TRUE(recorded.frames.front() == replayed.frames.front()) << "the first frame";
  EXPECT_TRUE(part(recorded.frames.back(), false) == part(replayed.frames.back(), false))
      << "the last frame outside the animation";
  // Every animation frame is one the replay draws.
  std::set<Rgb> drawn;
  for (const Rgb& f : every_frame.frames) drawn.insert(f);
  int missing = 0;
  for (const Rgb& f : recorded.frames) missing += drawn.count(part(f, true)) == 0 ? 1 : 0;
  EXPECT_EQ(missing, 0) << "of " << recorded.frames.size() << " frames";
}

fs::path repository() {
  return fs::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
}

TEST_F(DesktopWindow, ALessonReplayedLeavesTheFilesAloneAndTheUserInCharge) {
  const fs::path lesson = repository() / "docs" / "lessons" / "at_rest.script";
  const std::string git = "git -C '" + repository().string() + "' status --porcelain docs";
  const std::string before = desktop_test::shell_output(git);
  const fs::path gif = repository() / "docs" / "lessons" / "at_rest.gif";
  const auto written = fs::last_write_time(gif);

  start({"SORGENTI_HOST=desktop", "SORGENTI_SCRIPT=" + lesson.string(), "SORGENTI_OUTPUT"});
  // The lesson's lines run out after about three seconds, in the animation.
  sleep_ms(5000);
  int status = 0;
  EXPECT_FALSE(program_->wait(0, status)) << "the window closed when the script ran out";
  EXPECT_EQ(x_->find_window("SORGENTI E FRONTI", 100), window_);
  EXPECT_EQ(desktop_test::shell_output(git), before);
  EXPECT_TRUE(fs::last_write_time(gif) == written) << "the lesson's GIF was written";
  // The user takes over: the right button ends the animation.
  click_at(300, 300, 3);
  EXPECT_TRUE(pointer_becomes(true)) << "the main loop shows the pointer again";
  status = close();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << program_->errors();
}

}  // namespace

namespace {

// The output folder is gone when F10 is pressed: the recording cannot be made,
// and the window ends with status 3 and a line naming the file.
TEST_F(DesktopWindow, ARecordingThatCannotBeWrittenEndsWithStatusThree) {
  const std::string output = folder_.path() + "/gone";
  fs::create_directory(output);
  start({"SORGENTI_SCRIPT", "SORGENTI_HOST", "SORGENTI_OUTPUT=" + output});
  fs::remove(output);
  ASSERT_TRUE(x_->xdotool("key F10"));
  int status = -1;
  ASSERT_TRUE(program_->wait(kWait, status)) << "still running";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << "status " << status;
  EXPECT_NE(program_->errors().find(output + "/sorgenti-e-fronti-"), std::string::npos)
      << program_->errors();
}

}  // namespace
