// The real program end to end, driven by input scripts: its main screen against
// the checked-in picture, and a whole lesson to a confirmed exit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/buttons.h"
#include "tests/support/program_run.h"
#include "tests/support/skip_or_fail.h"
#include "tests/support/test_files.h"

namespace {

// The tests' folder, one above this file's.
std::string source_folder() {
  const std::string file = __FILE__;
  const std::string folder = file.substr(0, file.find_last_of('/'));
  return folder.substr(0, folder.find_last_of('/'));
}

class ProgramLessonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    binary_ = program_binary();
    if (binary_.empty()) GTEST_SKIP() << "SORGENTI_BINARY is not set";
    folder_ = fresh_folder("program_lesson");
  }

  // Writes the script and runs the program on it, inside the wrapper's command
  // when there is one; the exit status, and what it printed in printed_.
  int run_script(const std::string& text, const std::string& host = "headless",
                 const std::vector<std::string>& wrapper = {}) {
    const std::string path = folder_ + "/" + host + ".script";
    write_text(path, text);
    RunStart start;
    start.environment = {"SORGENTI_HOST=" + host, "SORGENTI_SPEED=1", "SORGENTI_SCRIPT=" + path};
    start.folder = folder_;
    std::string binary = binary_;
    if (!wrapper.empty()) {
      binary = wrapper.front();
      start.arguments.assign(wrapper.begin() + 1, wrapper.end());
      start.arguments.push_back(binary_);
    }
    const RunOutcome r = run_to_end(binary, start, 300000);
    printed_ = r.output + r.errors;
    return r.status;
  }

  std::string file(const std::string& name) const { return read_bytes(folder_ + "/" + name); }

  std::string binary_, folder_, printed_;
};

TEST_F(ProgramLessonTest, MainScreenMatchesTheReference) {
  ASSERT_EQ(run_script("wait 300\nshot main.png\n"), 0) << printed_;
  const std::string reference = read_bytes(source_folder() + "/data/program_main_screen.png");
  ASSERT_FALSE(reference.empty());
  EXPECT_TRUE(file("main.png") == reference);
}

// Entry, a run stopped with the right button, a change of one value, a second
// run, the exit box declined with " No" (the screen exactly as before), then
// confirmed with the key s: the program ends with status 0. The buttons are
// named in the script and given their places before it runs.
std::string lesson() {
  std::string text = R"(wait 300
move NUOVA_ONDA
press left
wait 50
release left
type 3\n0\n1\n2\n
wait 100
shot entry.png
move DISEGNA_ONDA
press left
wait 50
release left
wait 2000
shot first_run.png
press right
wait 300
release right
move CAMBIA_VALORI
press left
wait 50
release left
type \n0.5\n\n\n
wait 100
move DISEGNA_ONDA
press left
wait 50
release left
wait 2000
press right
wait 300
release right
wait 100
shot before_exit.png
move 10 10
press left
wait 50
release left
wait 200
shot dialog.png
move 100 75
press left
wait 50
release left
wait 200
shot declined.png
move 10 10
press left
wait 50
release left
wait 200
type s
wait 200
)";
  const std::pair<std::string, buttons::ScreenPoint> places[] = {
      {"move NUOVA_ONDA", buttons::nuova_onda()},
      {"move DISEGNA_ONDA", buttons::disegna_onda()},
      {"move CAMBIA_VALORI", buttons::cambia_valori()},
  };
  for (const auto& [name, point] : places) {
    for (size_t at; (at = text.find(name)) != std::string::npos;) {
      text.replace(at, name.size(), buttons::move_to(point));
    }
  }
  return text;
}

TEST_F(ProgramLessonTest, LessonEndsWithStatusZero) {
  ASSERT_EQ(run_script(lesson()), 0) << printed_;
  EXPECT_FALSE(file("entry.png").empty());
  EXPECT_FALSE(file("first_run.png") == file("entry.png"));
  EXPECT_FALSE(file("dialog.png") == file("before_exit.png"));
  EXPECT_TRUE(file("declined.png") == file("before_exit.png"));
}

// The same lesson replayed in the real window on a virtual display: the same
// entry screen as the headless run, and the declined exit restores the screen.
// The frames of the runs depend on the real clock, so they are not compared.
TEST_F(ProgramLessonTest, DesktopWindowShowsTheSameScreens) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
    SKIP_OR_FAIL_ON_CI("xvfb-run is not installed: no real-window test");
  ASSERT_EQ(run_script(lesson()), 0) << printed_;
  const std::string headless_entry = file("entry.png");
  // In a sanitizer build, the leak checker is told of the one the system's D-Bus
  // library keeps.
  const std::string leaks = "LSAN_OPTIONS=suppressions=" + source_folder() +
                            "/hosts/desktop/lsan.supp:print_suppressions=0";
  const int status =
      run_script(lesson(), "desktop",
                 {"/usr/bin/env", "xvfb-run", "-a", "-s", "-screen 0 1024x768x24", "env", leaks});
  if (status == 1 && printed_.find("no desktop window") != std::string::npos) {
    GTEST_SKIP() << "built without the desktop window";
  }
  ASSERT_EQ(status, 0) << printed_;
  EXPECT_TRUE(file("entry.png") == headless_entry);
  EXPECT_TRUE(file("declined.png") == file("before_exit.png"));
}

}  // namespace
