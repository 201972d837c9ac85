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

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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

TEST_F(DesktopWindow, ARecordingsScriptReplaysItsGifByteForByteHeadlessAndInTheWindow) {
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
  TempFolder again;
  ASSERT_EQ(replay(script_path, again.path()), 0);

  // The replay meets every input at the machine's time it was handed at, so it
  // draws the same frames at the same times: the same GIF, byte for byte.
  const std::string name = fs::path(gif_path).filename().string();
  const auto whole = [](const Rgb& rgb) { return rgb; };
  const Gif recorded = read_gif(gif_path, whole);
  const Gif replayed = read_gif(again.path() + "/" + name, whole);
  ASSERT_GT(recorded.frames.size(), 20u);
  // The pause adds nothing: the GIF lasts the span less the second paused.
  EXPECT_LT(recorded.total_cs, seen_cs - 80) << "seen for " << seen_cs << " cs";
  EXPECT_EQ(recorded.total_cs, replayed.total_cs);
  ASSERT_EQ(recorded.frames.size(), replayed.frames.size());
  int differing = 0;
  for (size_t i = 0; i < recorded.frames.size(); ++i) {
    differing += recorded.frames[i] == replayed.frames[i] ? 0 : 1;
  }
  EXPECT_EQ(differing, 0) << "of " << recorded.frames.size() << " frames";
  EXPECT_TRUE(recorded.frames.back() == replayed.frames.back()) << "the last frame";
  EXPECT_EQ(contents(gif_path), contents(again.path() + "/" + name));

  // Replayed in the window, untouched, the script writes the same GIF again.
  TempFolder in_window;
  start({"SORGENTI_HOST=desktop", "SORGENTI_SCRIPT=" + script_path,
         "SORGENTI_OUTPUT=" + in_window.path()});
  const std::string shown_again = in_window.path() + "/" + name;
  for (int i = 0; i < 2 * kWait / 100 && contents(shown_again).empty(); ++i) sleep_ms(100);
  sleep_ms(200);  // written whole: it appears when complete
  close();
  EXPECT_EQ(contents(gif_path), contents(shown_again)) << "the window's replay";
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
  // It holds at its last line, a pause; the user resumes it and takes over:
  // the right button ends the animation.
  EXPECT_TRUE(title_has("(pausa)")) << x_->title(window_);
  ASSERT_TRUE(x_->xdotool("key F9"));
  click_at(300, 300, 3);
  EXPECT_TRUE(pointer_becomes(true)) << "the main loop shows the pointer again";
  status = close();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << program_->errors();
}

}  // namespace

namespace {

// The output folder is gone when F10 is pressed: the recording cannot be
// made. The title says so at once, with the file and the reason, the run goes
// on, a later F10 tries again, and the window ends with status 3 and a line
// naming the file.
TEST_F(DesktopWindow, ARecordingThatCannotBeWrittenIsSaidAndTheRunGoesOn) {
  const std::string output = folder_.path() + "/gone";
  fs::create_directory(output);
  start({"SORGENTI_SCRIPT", "SORGENTI_HOST", "SORGENTI_OUTPUT=" + output});
  fs::remove(output);
  ASSERT_TRUE(x_->xdotool("key F10"));
  EXPECT_TRUE(title_has("(registrazione non riuscita: " + output + "/sorgenti-e-fronti-"))
      << x_->title(window_);
  int status = -1;
  EXPECT_FALSE(program_->wait(300, status)) << "the window closed";
  fs::create_directory(output);
  ASSERT_TRUE(x_->xdotool("key F10"));
  EXPECT_TRUE(title_has("(registrazione 0:0")) << x_->title(window_);
  ASSERT_TRUE(x_->xdotool("key F10"));
  std::string gif_path;
  EXPECT_TRUE(program_->next_line(output + "/sorgenti-e-fronti-", kWait, &gif_path))
      << "the second recording is written";
  status = close();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << "status " << status;
  EXPECT_NE(program_->errors().find(output + "/sorgenti-e-fronti-"), std::string::npos)
      << program_->errors();
}

}  // namespace
