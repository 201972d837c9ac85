// The program binary run by its settings: scripts that cannot run stop it
// before it starts, and a lesson gives the same files every time.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "tests/support/test_files.h"

namespace {

struct Outcome {
  int status = -1;
  std::string errors;  // standard error
};

class ScriptBootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* binary = std::getenv("SORGENTI_BINARY");
    if (binary == nullptr) GTEST_SKIP() << "SORGENTI_BINARY names the program to run";
    binary_ = binary;
    folder_ = fresh_folder("script_boot");
  }

  // Runs the program in the test's folder with the given settings.
  Outcome run(const std::string& settings) const {
    const std::string errors = folder_ + "/stderr.txt";
    const std::string command =
        "cd '" + folder_ + "' && env -u SORGENTI_HOST -u SORGENTI_SPEED -u SORGENTI_OUTPUT " +
        settings + " '" + binary_ + "' </dev/null >/dev/null 2>'" + errors + "'";
    Outcome r;
    const int raw = std::system(command.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.errors = read_bytes(errors);
    return r;
  }

  std::string folder_;
  std::string binary_;
};

TEST_F(ScriptBootTest, WhatCannotRunStopsBeforeTheProgramStarts) {
  write_text(folder_ + "/bad.script", "shot first.png\n\nmove 700 10\n");
  write_text(folder_ + "/good.script", "end\n");
  write_text(folder_ + "/slow.script", "speed 0.001\n");
  write_text(folder_ + "/climbs.script", "wait 10\nshot ../victim.png\n");
  write_text(folder_ + "/absolute.script", "record /tmp/victim.gif\nrecord stop\n");
  write_text(folder_ + "/inside.script", "shot ./inside.png\n");
  struct Case {
    const char* settings;
    int status;
    const char* errors;
  };
  const Case cases[] = {
      {"SORGENTI_SCRIPT=bad.script", 2,
       "bad.script:3: move needs X Y on the screen (0 to 639, 0 to 479)\n"},
      {"SORGENTI_SCRIPT=missing.script", 2, "missing.script: cannot be read\n"},
      {"SORGENTI_SCRIPT=.", 2, ".: a folder, not a script\n"},
      {"SORGENTI_SCRIPT=good.script SORGENTI_SPEED=fast", 2,
       "SORGENTI_SPEED: \"fast\" is not a speed (0.015625 to 64, or 0 fastest)\n"},
      {"SORGENTI_SCRIPT=good.script SORGENTI_SPEED=-1", 2,
       "SORGENTI_SPEED: \"-1\" is not a speed (0.015625 to 64, or 0 fastest)\n"},
      {"SORGENTI_SCRIPT=good.script SORGENTI_HOST=window", 2,
       "SORGENTI_HOST: no host called \"window\" (desktop or headless)\n"},
      {"SORGENTI_LESSON=at_rset", 2,
       "SORGENTI_LESSON: no lesson called \"at_rset\" (sorgente_ferma or at_rest, "
       "piu_lenta_dell_onda or slower_than_wave, piu_veloce_dell_onda or faster_than_wave, "
       "in_accelerazione or accelerating, due_osservatori or two_observers)\n"},
      {"SORGENTI_VALUES='1;2;3'", 2,
       "SORGENTI_VALUES: \"1;2;3\" is not four values V;A;T;O (numbers such as 2, -0.5 or 1,5 "
       "between semicolons)\n"},
      {"SORGENTI_LESSON=at_rest SORGENTI_SCRIPT=good.script", 2,
       "SORGENTI_SCRIPT, SORGENTI_LESSON, SORGENTI_VALUES: one at a time\n"},
      {"SORGENTI_SCRIPT=good.script SORGENTI_SCALE=2", 2,
       "SORGENTI_SCALE: \"2\" is no scale (whole, or unset)\n"},
      {"SORGENTI_SCRIPT=good.script SORGENTI_OUTPUT=nowhere", 2,
       "SORGENTI_OUTPUT: \"nowhere\" is not a folder\n"},
      {"SORGENTI_SCRIPT=good.script SORGENTI_SPEED=0", 0, ""},
      {"SORGENTI_SCRIPT=good.script SORGENTI_SPEED=0.001", 2,
       "SORGENTI_SPEED: \"0.001\" is not a speed (0.015625 to 64, or 0 fastest)\n"},
      {"SORGENTI_SCRIPT=good.script SORGENTI_SPEED=10000000000000000000000000", 2,
       "SORGENTI_SPEED: \"10000000000000000000000000\" is not a speed (0.015625 to 64, or 0 "
       "fastest)\n"},
      {"SORGENTI_SCRIPT=slow.script", 2,
       "slow.script:1: speed needs a number 0.015625 to 64, or 0 (1 as recorded, 2 twice as fast, "
       "0 fastest)\n"},
      // A value's bytes reach the terminal escaped: ESC and \x01 as \xHH.
      {"SORGENTI_LESSON=\"$(printf 'at_rest\\033[2J\\001')\"", 2,
       "SORGENTI_LESSON: no lesson called \"at_rest\\x1B[2J\\x01\" (sorgente_ferma or at_rest, "
       "piu_lenta_dell_onda or slower_than_wave, piu_veloce_dell_onda or faster_than_wave, "
       "in_accelerazione or accelerating, due_osservatori or two_observers)\n"},
      {"SORGENTI_SCRIPT=\"$(printf 'good\\033]0;x\\007.script')\"", 2,
       "good\\x1B]0;x\\x07.script: cannot be read\n"},
      // Under SORGENTI_OUTPUT a script's files stay inside it.
      {"SORGENTI_SCRIPT=climbs.script SORGENTI_OUTPUT=.", 2,
       "climbs.script:2: shot: \"../victim.png\" is outside SORGENTI_OUTPUT (a name inside it, "
       "without a leading / or a .. that leaves it)\n"},
      {"SORGENTI_SCRIPT=absolute.script SORGENTI_OUTPUT=. SORGENTI_HOST=headless", 2,
       "absolute.script:1: record: \"/tmp/victim.gif\" is outside SORGENTI_OUTPUT (a name inside "
       "it, without a leading / or a .. that leaves it)\n"},
      {"SORGENTI_SCRIPT=inside.script SORGENTI_OUTPUT=.", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    const Outcome r = run(c.settings);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.errors, c.errors);
  }
  EXPECT_TRUE(read_bytes(folder_ + "/first.png").empty()) << "the bad script never ran";
  EXPECT_TRUE(read_bytes(folder_ + "/../victim.png").empty()) << "nothing ran outside";
  EXPECT_FALSE(read_bytes(folder_ + "/inside.png").empty());
}

// A script far longer than the reader holds runs to its end, its files placed
// under SORGENTI_OUTPUT line by line; with a fault on its last line it stops
// before its first line runs.
TEST_F(ScriptBootTest, AScriptLongerThanTheReaderHoldsRunsToItsEnd) {
  std::string text = "shot first.png\n";
  for (int i = 0; text.size() <= 3 * (1u << 20); ++i) {
    text += "# a long session\nwait 0\nmove " + std::to_string(i % 640) + " 10\n";
  }
  write_text(folder_ + "/long.script", text + "shot last.png\n");
  const int last = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
  write_text(folder_ + "/late.script", text + "shot ../last.png\n");
  write_text(folder_ + "/fault.script", text + "move 700 10\n");
  ASSERT_EQ(std::system(("mkdir -p '" + folder_ + "/out'").c_str()), 0);
  struct Case {
    const char* settings;
    int status;
    std::string errors;
  };
  const Case cases[] = {
      {"SORGENTI_SCRIPT=long.script SORGENTI_OUTPUT=out", 0, ""},
      {"SORGENTI_SCRIPT=late.script SORGENTI_OUTPUT=out", 2,
       "late.script:" + std::to_string(last) +
           ": shot: \"../last.png\" is outside SORGENTI_OUTPUT (a name inside it, without a "
           "leading / or a .. that leaves it)\n"},
      {"SORGENTI_SCRIPT=fault.script", 2,
       "fault.script:" + std::to_string(last) +
           ": move needs X Y on the screen (0 to 639, 0 to 479)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    const Outcome r = run(c.settings);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.errors, c.errors);
  }
  EXPECT_FALSE(read_bytes(folder_ + "/out/last.png").empty());
  EXPECT_TRUE(read_bytes(folder_ + "/first.png").empty()) << "the faulty script never ran";
}

TEST_F(ScriptBootTest, HeadlessWithoutAScriptEndsAtOnce) {
  const Outcome r = run("SORGENTI_HOST=headless");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.errors, "");
}

// Headless, a lesson or values play to their end and the run ends there; a
// lesson's recording is not made.
TEST_F(ScriptBootTest, LessonsAndValuesPlayHeadlessAndWriteNothing) {
  for (const char* settings : {"SORGENTI_HOST=headless SORGENTI_LESSON=accelerating",
                               "SORGENTI_HOST=headless SORGENTI_VALUES='0,5;0;1;-2'"}) {
    SCOPED_TRACE(settings);
    const Outcome r = run(settings);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.errors, "");
  }
  EXPECT_TRUE(read_bytes(folder_ + "/accelerating.gif").empty());
}

TEST_F(ScriptBootTest, AFileThatCannotBeWrittenEndsWithStatus3) {
  write_text(folder_ + "/s.script", "wait 100\nshot no/such/folder/a.png\n");
  const Outcome r = run("SORGENTI_SCRIPT=s.script");
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.errors,
            "s.script:2: no/such/folder/a.png: cannot be written (No such file or directory)\n");
}

TEST_F(ScriptBootTest, ALessonGivesTheSameFilesEveryTime) {
  const std::string lesson = read_bytes("../docs/lesson.script");
  ASSERT_FALSE(lesson.empty());
  for (const char* run_folder : {"first", "second"}) {
    const std::string f = folder_ + "/" + run_folder;
    ASSERT_EQ(std::system(("mkdir -p '" + f + "'").c_str()), 0);
    write_text(f + "/lesson.script", lesson);
    const Outcome r = run(std::string("SORGENTI_SCRIPT=") + run_folder + "/lesson.script");
    EXPECT_EQ(r.status, 0) << r.errors;
  }
  for (const char* name : {"lesson.png", "lesson.gif"}) {
    SCOPED_TRACE(name);
    const std::string first = read_bytes(folder_ + "/first/" + name);
    EXPECT_GT(first.size(), 100u);
    EXPECT_TRUE(first == read_bytes(folder_ + "/second/" + name));
  }
}

// Every SORGENTI_ number by one rule: blanks around it, digits, an optional
// fraction after a point (a minus sign only where the setting allows one).
TEST_F(ScriptBootTest, SettingNumbersFollowOneRule) {
  write_text(folder_ + "/good.script", "end\n");
  for (const char* speed : {" 1", "1 ", "\t2.5\t", "0", "0.0", "007"}) {
    SCOPED_TRACE(speed);
    const Outcome r =
        run(std::string("SORGENTI_SCRIPT=good.script SORGENTI_SPEED='") + speed + "'");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.errors, "");
  }
  for (const char* speed :
       {"0x10", "1e3", "+1", ".5", "1.", "1..2", "-0", "inf", "nan", "1 2", " ", "1,5"}) {
    SCOPED_TRACE(speed);
    const Outcome r =
        run(std::string("SORGENTI_SCRIPT=good.script SORGENTI_SPEED='") + speed + "'");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.errors, std::string("SORGENTI_SPEED: \"") + speed +
                            "\" is not a speed (0.015625 to 64, or 0 fastest)\n");
  }
}

// A script that waits for frames on a still screen ends, with status 3 and its
// line, after an hour of emulated time: a fraction of a second here.
TEST_F(ScriptBootTest, FramesThatNeverComeEndTheRun) {
  write_text(folder_ + "/still.script", "wait 1000\nframes 1\nend\n");
  const Outcome r = run("SORGENTI_SCRIPT=still.script");
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.errors, "still.script:2: frames 1: no frame shown for an hour\n");
}

}  // namespace
