// The program binary meeting faults: no display, a signal in every state it can
// be in, and an input script that runs out in the middle of things. Each run is
// a child in a process group of its own, so that nothing can be left behind.
#include <dlfcn.h>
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

// Last: its macros (None, Bool, Status) would spoil the headers above.
#include <X11/Xlib.h>

#include "tests/support/test_files.h"

namespace {

using Clock = std::chrono::steady_clock;

// The folder of this file, for the test data beside it.
const std::string kSourceFolder = [] {
  const std::string file = __FILE__;
  return file.substr(0, file.rfind('/'));
}();

// A run of the program with its own environment changes ("NAME=value" sets,
// "NAME" removes), standard output and error kept in files of the folder.
class Child {
 public:
  enum class Input { closed, null };

  Child(const std::string& binary, const std::vector<std::string>& environment,
        const std::string& folder, Input input, const std::vector<std::string>& arguments = {})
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
    if (input == Input::null) open("/dev/null", O_RDONLY);
    std::vector<char*> argv{const_cast<char*>(binary.c_str())};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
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

// What a window manager's close button sends to the program's window. The X
// library is loaded here at run time; the test program does not link it.
bool close_window(const std::string& display, const std::string& title) {
  FILE* search = popen(
      ("DISPLAY=" + display + " xdotool search --name '" + title + "' 2>/dev/null").c_str(), "r");
  if (search == nullptr) return false;
  unsigned long window = 0;
  const bool found = std::fscanf(search, "%lu", &window) == 1;
  pclose(search);
  void* x11 = dlopen("libX11.so.6", RTLD_NOW);
  if (!found || x11 == nullptr) return false;
  const auto open = reinterpret_cast<Display* (*)(const char*)>(dlsym(x11, "XOpenDisplay"));
  const auto atom =
      reinterpret_cast<Atom (*)(Display*, const char*, Bool)>(dlsym(x11, "XInternAtom"));
  const auto send =
      reinterpret_cast<Status (*)(Display*, Window, Bool, long, XEvent*)>(dlsym(x11, "XSendEvent"));
  const auto close = reinterpret_cast<int (*)(Display*)>(dlsym(x11, "XCloseDisplay"));
  Display* d = open != nullptr ? open(display.c_str()) : nullptr;
  if (d == nullptr || atom == nullptr || send == nullptr || close == nullptr) return false;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = atom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(atom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  const bool sent = send(d, window, False, NoEventMask, &e) != 0;
  close(d);  // flushes the event
  return sent;
}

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

// The desktop window's other moments are tested with the window itself; this
// is the one left: the exit dialog open (and no audio device either). The close
// button ends the run with status 0, a signal as that signal would.
TEST_F(FaultsTest, CloseButtonAndSignalsEndTheDesktopWindowInTheExitDialog) {
  if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "no Xvfb";
  const std::string display = ":" + std::to_string(200 + getpid() % 700);
  Child x("/usr/bin/Xvfb", {}, folder_, Child::Input::null,
          {display, "-screen", "0", "800x600x24", "-nolisten", "tcp"});
  const std::string socket = "/tmp/.X11-unix/X" + display.substr(1);
  for (int i = 0; i < 500 && access(socket.c_str(), F_OK) != 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(access(socket.c_str(), F_OK), 0) << "Xvfb did not start";
  const std::string leaks = std::string("LSAN_OPTIONS=suppressions=") + kSourceFolder +
                            "/data/program_desktop_lsan.supp:print_suppressions=0";

  for (const int sig : {0, SIGINT, SIGTERM}) {
    SCOPED_TRACE(sig == 0 ? "close button" : sig == SIGINT ? "SIGINT" : "SIGTERM");
    std::remove((folder_ + "/dialog.png").c_str());
    write_script("wait 300\n" + click(10, 10) + "shot dialog.png\nwait 600000\n");
    Child run(binary_,
              {"SORGENTI_HOST=desktop", "SORGENTI_SCRIPT=lesson.script", "DISPLAY=" + display,
               "SDL_AUDIODRIVER=no-such-driver", "SORGENTI_SPEED", leaks},
              folder_, Child::Input::closed);
    ASSERT_TRUE(run.started());
    // The script takes its screenshot once the dialog is open.
    int status = 0;
    bool open = false;
    for (int i = 0; i < 200 && !open; ++i) {
      if (run.wait(std::chrono::milliseconds(50), status)) {
        if (run.output().find("no desktop window") != std::string::npos) {
          GTEST_SKIP() << "built without the desktop window";
        }
        FAIL() << "ended before the signal: " << run.output();
      }
      open = png_complete(folder_ + "/dialog.png");
    }
    ASSERT_TRUE(open) << "the dialog was not reached";
    const auto asked = Clock::now();
    if (sig == 0) {
      ASSERT_TRUE(close_window(display, "SORGENTI E FRONTI"));
    } else {
      run.signal(sig);
    }
    ASSERT_TRUE(run.wait(std::chrono::seconds(1), status)) << "still running 1 s later";
    EXPECT_LT(Clock::now() - asked, std::chrono::seconds(1));
    if (sig == 0) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << run.output();
    } else {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status << run.output();
    }
    EXPECT_TRUE(run.nothing_left());
  }
  x.signal(SIGTERM);
}

// A headless machine runs on its own clock: the long wait at the end of each
// script keeps it busy in that state for far longer than the test waits.
TEST_F(FaultsTest, SignalsEndHeadlessRunsInEveryState) {
  for (const State& state : kStates) {
    for (const int sig : {SIGINT, SIGTERM}) {
      SCOPED_TRACE(std::string(state.name) + (sig == SIGINT ? ", SIGINT" : ", SIGTERM"));
      write_script(state.script + "wait 4294967295\n");
      Child run(binary_,
                {"SORGENTI_HOST=headless", "SORGENTI_SCRIPT=lesson.script", "SORGENTI_SPEED"},
                folder_, Child::Input::closed);
      ASSERT_TRUE(run.started());
      int status = 0;
      ASSERT_FALSE(run.wait(std::chrono::milliseconds(300), status)) << run.output();
      run.signal(sig);
      ASSERT_TRUE(run.wait(std::chrono::seconds(1), status))
          << "still running 1 s after the signal";
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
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
              folder_, Child::Input::closed);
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
