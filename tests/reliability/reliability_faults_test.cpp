// The program binary meeting faults: a signal in every state it can be in, and
// an input script that runs out in the middle of things. Each run is a child in
// a process group of its own, so that nothing can be left behind. (The desktop
// window's close button and signals are tested with the window itself.)
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/buttons.h"
#include "tests/support/image_files.h"
#include "tests/support/program_run.h"
#include "tests/support/test_files.h"

namespace {

// How a run starts besides its environment: signals ignored by its parent, a
// file size limit, and standard streams closed (when none is named, standard
// input is; the others are then on /dev/null and the pipes).
struct Start {
  std::vector<int> ignored;
  rlim_t file_limit = RLIM_INFINITY;
  std::vector<int> closed;
};

// A run of the program in the folder with its own environment changes
// ("NAME=value" sets, "NAME" removes).
class Child : public ProgramRun {
 public:
  Child(const std::string& binary, const std::vector<std::string>& environment,
        const std::string& folder, const Start& start = {})
      : ProgramRun(binary, run_start(environment, folder, start)) {}

  // Standard output, then standard error.
  std::string printed() const { return output() + errors(); }

 private:
  static RunStart run_start(const std::vector<std::string>& environment, const std::string& folder,
                            const Start& start) {
    RunStart r;
    r.environment = environment;
    r.folder = folder;
    r.ignored = start.ignored;
    r.file_limit = start.file_limit;
    r.closed = start.closed.empty() ? std::vector<int>{0} : start.closed;
    return r;
  }
};

// Reads a whole PNG file; true when it decodes as a 640 × 480 image.
bool png_complete(const std::string& path) {
  const test_images::Png png = test_images::read_png(path);
  return png.complete && png.width == 640 && png.height == 480;
}

// Reads a whole GIF file; the number of frames, 0 when it does not decode.
int gif_frames(const std::string& path) {
  const test_images::Gif gif = test_images::read_gif(path);
  return gif.complete && gif.width == 640 && gif.height == 480 ? gif.frames : 0;
}

std::string click(buttons::ScreenPoint p) {
  return buttons::move_to(p) + "\npress left\nwait 50\nrelease left\nwait 50\n";
}

// Scripts that leave the program in each of its states, and a long wait there.
struct State {
  const char* name;
  std::string script;
  int frames;  // a recording of it has at least this many
};
// Built when first asked for: the buttons' places come from the program's own,
// which are made before main, in an order of their own.
const std::vector<State>& states() {
  static const std::vector<State> all = {
      {"main loop", "wait 200\n", 1},
      {"animation",
       click(buttons::nuova_onda()) + "type 1\\n0\\n5\\n2\\n\n" + click(buttons::disegna_onda()) +
           "wait 1000\n",
       20},
      {"reading", click(buttons::nuova_onda()) + "type 1\\n0\\n\n", 2},
      {"exit dialog", "wait 200\n" + click({10, 10}) + "wait 200\n", 2},
  };
  return all;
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

  std::string path(const char* name) const { return folder_ + "/" + name; }

  std::string binary_;
  std::string folder_;
};

const std::vector<std::string> kHeadless = {"SORGENTI_HOST=headless",
                                            "SORGENTI_SCRIPT=lesson.script", "SORGENTI_SPEED"};

// A headless machine runs on its own clock: the long wait at the end of each
// script keeps it busy in that state for far longer than the test waits. The
// signal ends the run as the signal would, and the recording is complete.
TEST_F(FaultsTest, SignalsEndHeadlessRunsInEveryState) {
  for (const State& state : states()) {
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
      SCOPED_TRACE(std::string(state.name) + ", " + strsignal(sig));
      std::remove((folder_ + "/state.gif").c_str());
      write_script("record state.gif\n" + state.script + "wait 4294967295\n");
      Child run(binary_, kHeadless, folder_);
      ASSERT_TRUE(run.started());
      int status = 0;
      // A second for the run to reach its state, even on a busy machine.
      ASSERT_FALSE(run.wait(1000, status)) << run.printed();
      run.signal(sig);
      ASSERT_TRUE(run.wait(1000, status)) << "still running 1 s after the signal";
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
      EXPECT_GE(gif_frames(folder_ + "/state.gif"), state.frames);
      EXPECT_TRUE(run.nothing_left());
    }
  }
}

// At the panel's slowest speed every pixel costs 64 times its time, and the
// animation's drawing keeps the machine waiting for its clock: each signal
// still ends the run within a second, as it would at speed 1.
TEST_F(FaultsTest, SignalsEndARunAtTheSlowestSpeedWithinASecond) {
  const State& animation = states()[1];
  for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    write_script("speed 0.015625\n" + animation.script + "wait 4294967295\n");
    Child run(binary_, kHeadless, folder_);
    ASSERT_TRUE(run.started());
    int status = 0;
    ASSERT_FALSE(run.wait(500, status)) << run.printed();
    const auto sent = std::chrono::steady_clock::now();
    run.signal(sig);
    ASSERT_TRUE(run.wait(1000, status)) << "still running 1 s after the signal";
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - sent)
                        .count();
    std::printf("%s at speed 1/64: ended %lld ms after the signal\n", strsignal(sig),
                static_cast<long long>(ms));
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
    EXPECT_TRUE(run.nothing_left());
  }
}

// The script runs out while the program waits for a number, animates or shows
// the exit dialog: the machine is switched off, status 0, and the screenshot and
// the recording the script asked for are whole files.
TEST_F(FaultsTest, ScriptEndingInAnyStateLeavesCompleteFiles) {
  for (const State& state : states()) {
    SCOPED_TRACE(state.name);
    std::remove((folder_ + "/state.png").c_str());
    std::remove((folder_ + "/state.gif").c_str());
    write_script("record state.gif\n" + state.script + "shot state.png\n");
    Child run(binary_, kHeadless, folder_);
    ASSERT_TRUE(run.started());
    int status = 0;
    ASSERT_TRUE(run.wait(60000, status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << run.printed();
    EXPECT_TRUE(png_complete(folder_ + "/state.png"));
    EXPECT_GE(gif_frames(folder_ + "/state.gif"), state.frames);
    EXPECT_TRUE(run.nothing_left());
  }
}

// Whatever ends a recording, its file is the old one or a whole new one: the
// signals that end a run cleanly complete it, those that kill the program leave
// the old file, and a broken pipe does not end the run at all.
TEST_F(FaultsTest, ASignalLeavesTheOldRecordingOrAWholeNewOne) {
  struct Case {
    int sig;
    bool ends;  // the run ends by the signal
    bool whole_new;
  };
  const Case cases[] = {
      {SIGHUP, true, true},   {SIGINT, true, true},   {SIGPIPE, false, true},
      {SIGUSR1, true, false}, {SIGALRM, true, false}, {SIGKILL, true, false},
  };
  const std::string old = "the recording before";
  const State& animation = states()[1];
  for (const Case& c : cases) {
    SCOPED_TRACE(strsignal(c.sig));
    write_text(path("state.gif"), old);
    write_script("record state.gif\n" + animation.script + "wait 4294967295\n");
    Child run(binary_, kHeadless, folder_);
    ASSERT_TRUE(run.started());
    int status = 0;
    ASSERT_FALSE(run.wait(1000, status)) << run.printed();
    run.signal(c.sig);
    if (c.ends) {
      ASSERT_TRUE(run.wait(1000, status)) << "still running after the signal";
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.sig) << status;
    } else {
      EXPECT_FALSE(run.wait(300, status)) << "ended by " << status;
      run.signal(SIGTERM);
      EXPECT_TRUE(run.wait(1000, status));
    }
    if (c.whole_new) {
      EXPECT_GE(gif_frames(path("state.gif")), animation.frames);
    } else {
      EXPECT_EQ(read_bytes(path("state.gif")), old);
    }
    EXPECT_TRUE(run.nothing_left());
  }
}

// A signal its parent ignored (trap '' INT, a job started with &) does not end
// the run; SIGTERM still does.
TEST_F(FaultsTest, ASignalIgnoredAtStartStaysIgnored) {
  for (const int sig : {SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    write_script("wait 200\nwait 4294967295\n");
    Start start;
    start.ignored = {sig};
    Child run(binary_, kHeadless, folder_, start);
    ASSERT_TRUE(run.started());
    int status = 0;
    ASSERT_FALSE(run.wait(1000, status)) << run.printed();
    run.signal(sig);
    EXPECT_FALSE(run.wait(300, status)) << "ended by " << status;
    run.signal(SIGTERM);
    ASSERT_TRUE(run.wait(1000, status));
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  }
}

// A file that reaches the size limit is a write failure: status 3 and the
// script's line with the reason, not a death by SIGXFSZ, and the old file kept.
TEST_F(FaultsTest, AFileSizeLimitFailsTheWrite) {
  struct Case {
    const char* file;
    const char* script;
    const char* line;
  };
  const Case cases[] = {
      {"big.png", "wait 200\nshot big.png\n",
       "lesson.script:2: big.png: cannot be written (File too large)\n"},
      {"big.gif", "record big.gif\nwait 200\nrecord stop\n",
       "lesson.script:3: big.gif: cannot be written (File too large)\n"},
  };
  const std::string old = "the file before";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    write_script(c.script);
    write_text(path(c.file), old);
    Start start;
    start.file_limit = 1000;
    Child run(binary_, kHeadless, folder_, start);
    ASSERT_TRUE(run.started());
    int status = 0;
    ASSERT_TRUE(run.wait(20000, status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << status;
    EXPECT_EQ(run.printed().rfind(c.line, 0), 0u) << run.printed();
    EXPECT_EQ(read_bytes(path(c.file)), old);
  }
}

// Two runs recording the same file at once: it ends as one of them, whole.
TEST_F(FaultsTest, TwoRunsRecordingOneFileLeaveOneWholeRecording) {
  const std::string bodies[] = {"wait 300\n" + click(buttons::nuova_onda()) + "wait 300\n",
                                "wait 600\n" + click({10, 10}) + "wait 200\n"};
  std::string alone[2];
  for (int i = 0; i < 2; ++i) {
    write_text(path(("alone" + std::to_string(i) + ".script").c_str()),
               "record alone.gif\n" + bodies[i]);
    Child run(binary_,
              {"SORGENTI_HOST=headless", "SORGENTI_SCRIPT=alone" + std::to_string(i) + ".script",
               "SORGENTI_SPEED"},
              folder_);
    int status = 0;
    ASSERT_TRUE(run.wait(20000, status));
    alone[i] = read_bytes(path("alone.gif"));
    ASSERT_FALSE(alone[i].empty());
    write_text(path(("both" + std::to_string(i) + ".script").c_str()),
               "record both.gif\n" + bodies[i]);
  }
  ASSERT_NE(alone[0], alone[1]);
  for (int round = 0; round < 3; ++round) {
    Child first(binary_,
                {"SORGENTI_HOST=headless", "SORGENTI_SCRIPT=both0.script", "SORGENTI_SPEED"},
                folder_);
    Child second(binary_,
                 {"SORGENTI_HOST=headless", "SORGENTI_SCRIPT=both1.script", "SORGENTI_SPEED"},
                 folder_);
    int status = 0;
    ASSERT_TRUE(first.wait(20000, status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ASSERT_TRUE(second.wait(20000, status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string both = read_bytes(path("both.gif"));
    EXPECT_TRUE(both == alone[0] || both == alone[1]) << "a mixture of " << both.size() << " bytes";
  }
}

// Started with the standard streams closed, the program gives them to
// /dev/null first, so no file it opens takes their place: an error line later
// does not land in the recording.
TEST_F(FaultsTest, ClosedStandardStreamsAreNotTakenByFiles) {
  for (const std::vector<int>& closed : {std::vector<int>{2}, std::vector<int>{0, 1, 2}}) {
    SCOPED_TRACE(closed.size());
    std::remove(path("state.gif").c_str());
    write_script("record state.gif\nwait 200\n" + click(buttons::nuova_onda()) +
                 "shot no/such/folder/a.png\n");
    Start start;
    start.closed = closed;
    Child run(binary_, kHeadless, folder_, start);
    ASSERT_TRUE(run.started());
    int status = 0;
    ASSERT_TRUE(run.wait(20000, status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << status;
    EXPECT_GE(gif_frames(path("state.gif")), 2);
    EXPECT_EQ(read_bytes(path("state.gif")).find("cannot be written"), std::string::npos);
  }
}

}  // namespace
