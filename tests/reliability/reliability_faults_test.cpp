// The program binary meeting faults: a signal in every state it can be in, and
// an input script that runs out in the middle of things. Each run is a child in
// a process group of its own, so that nothing can be left behind. (The desktop
// window's close button and signals are tested with the window itself.)
#include <fcntl.h>
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/test_files.h"

namespace {

using Clock = std::chrono::steady_clock;

// A run of the program with its own environment changes ("NAME=value" sets,
// "NAME" removes), standard input closed, standard output and error kept in a
// file of the folder.
class Child {
 public:
  Child(const std::string& binary, const std::vector<std::string>& environment,
        const std::string& folder)
      : output_(folder + "/" + std::to_string(++runs_) + ".txt") {
    pid_ = fork();
    if (pid_ != 0) return;
    setpgid(0, 0);
    if (chdir(folder.c_str()) != 0) _exit(127);
    for (const std::string& e : environment) {
      const size_t eq = e.find('=');
      if (eq == std::string::npos) {
        unsetenv(e.c_str());
      } else {
        setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
      }
    }
    const int out = open(output_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(out, 2);
    close(out);
    close(0);
    char* const argv[] = {const_cast<char*>(binary.c_str()), nullptr};
    execv(binary.c_str(), argv);
    _exit(127);
  }

  ~Child() {
    if (pid_ > 0 && !ended_) {
      kill(-pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  bool started() const { return pid_ > 0; }
  void signal(int sig) const { kill(pid_, sig); }

  // Waits at most timeout for the end; true with its wait status.
  bool wait(std::chrono::milliseconds timeout, int& status) {
    const auto end = Clock::now() + timeout;
    for (;;) {
      if (waitpid(pid_, &status_, WNOHANG) == pid_) {
        ended_ = true;
        status = status_;
        return true;
      }
      if (Clock::now() >= end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  // No process of the run's group is left.
  bool nothing_left() const { return kill(-pid_, 0) != 0 && errno == ESRCH; }
  std::string output() const { return read_bytes(output_); }

 private:
  static inline int runs_ = 0;
  pid_t pid_ = -1;
  bool ended_ = false;
  int status_ = 0;
  std::string output_;
};

// Reads a whole PNG file; true when it decodes as a 640 × 480 image.
bool png_complete(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_GRAY;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  const bool read = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return read && image.width == 640 && image.height == 480;
}

// Reads a whole GIF file; the number of frames, 0 when it does not decode.
int gif_frames(const std::string& path) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (gif == nullptr) return 0;
  const bool read = DGifSlurp(gif) == GIF_OK;
  const bool size = gif->SWidth == 640 && gif->SHeight == 480;
  const int frames = read && size ? gif->ImageCount : 0;
  DGifCloseFile(gif, &error);
  return frames;
}

std::string click(int x, int y) {
  return "move " + std::to_string(x) + " " + std::to_string(y) +
         "\npress left\nwait 50\nrelease left\nwait 50\n";
}

// Scripts that leave the program in each of its states, and a long wait there.
struct State {
  const char* name;
  std::string script;
  int frames;  // a recording of it has at least this many
};
const State kStates[] = {
    {"main loop", "wait 200\n", 1},
    {"animation", click(60, 50) + "type 1\\n0\\n5\\n2\\n\n" + click(70, 90) + "wait 1000\n", 20},
    {"reading", click(60, 50) + "type 1\\n0\\n\n", 2},
    {"exit dialog", "wait 200\n" + click(10, 10) + "wait 200\n", 2},
};

class FaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* binary = std::getenv("SORGENTI_BINARY");
    if (binary == nullptr) GTEST_SKIP() << "SORGENTI_BINARY names the program to run";
    binary_ = binary;
    folder_ = fresh_folder("reliability_faults");
  }

  void write_script(const std::string& text) const { write_text(folder_ + "/lesson.script", text); }

  std::string binary_;
  std::string folder_;
};

// A headless machine runs on its own clock: the long wait at the end of each
// script keeps it busy in that state for far longer than the test waits. The
// signal ends the run as the signal would, and the recording is complete.
TEST_F(FaultsTest, SignalsEndHeadlessRunsInEveryState) {
  for (const State& state : kStates) {
    for (const int sig : {SIGINT, SIGTERM}) {
      SCOPED_TRACE(std::string(state.name) + (sig == SIGINT ? ", SIGINT" : ", SIGTERM"));
      std::remove((folder_ + "/state.gif").c_str());
      write_script("record state.gif\n" + state.script + "wait 4294967295\n");
      Child run(binary_,
                {"SORGENTI_HOST=headless", "SORGENTI_SCRIPT=lesson.script", "SORGENTI_SPEED"},
                folder_);
      ASSERT_TRUE(run.started());
      int status = 0;
      ASSERT_FALSE(run.wait(std::chrono::milliseconds(300), status)) << run.output();
      run.signal(sig);
      ASSERT_TRUE(run.wait(std::chrono::seconds(1), status))
          << "still running 1 s after the signal";
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
      EXPECT_GE(gif_frames(folder_ + "/state.gif"), state.frames);
      EXPECT_TRUE(run.nothing_left());
    }
  }
}

// The script runs out while the program waits for a number, animates or shows
// the exit dialog: the machine is switched off, status 0, and the screenshot and
// the recording the script asked for are whole files.
TEST_F(FaultsTest, ScriptEndingInAnyStateLeavesCompleteFiles) {
  for (const State& state : kStates) {
    SCOPED_TRACE(state.name);
    std::remove((folder_ + "/state.png").c_str());
    std::remove((folder_ + "/state.gif").c_str());
    write_script("record state.gif\n" + state.script + "shot state.png\n");
    Child run(binary_,
              {"SORGENTI_HOST=headless", "SORGENTI_SCRIPT=lesson.script", "SORGENTI_SPEED"},
              folder_);
    ASSERT_TRUE(run.started());
    int status = 0;
    ASSERT_TRUE(run.wait(std::chrono::seconds(60), status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << run.output();
    EXPECT_TRUE(png_complete(folder_ + "/state.png"));
    EXPECT_GE(gif_frames(folder_ + "/state.gif"), state.frames);
    EXPECT_TRUE(run.nothing_left());
  }
}

}  // namespace
