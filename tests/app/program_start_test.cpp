// The program's first moments, before and at the machine's start: --help,
// --version, a refused argument, and a start where no window can open.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <regex>
#include <string>

#include "platform/machine/boot.h"
#include "tests/support/test_files.h"

namespace {

struct Outcome {
  int status = -1;
  std::string out, err;
};

// The program with the given arguments and environment changes, standard input
// from /dev/null (not a terminal), at most 20 s.
Outcome run_program(const std::string& arguments, const std::string& environment = "") {
  const char* binary = std::getenv("SORGENTI_BINARY");
  Outcome r;
  if (binary == nullptr) return r;
  const std::string folder = fresh_folder("start");
  const std::string command = "cd '" + folder + "' && env " + environment + " timeout 20 '" +
                              binary + "' " + arguments + " >out.txt 2>err.txt </dev/null";
  const int status = std::system(command.c_str());
  r.status = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = read_bytes(folder + "/out.txt");
  r.err = read_bytes(folder + "/err.txt");
  return r;
}

class ProgramStart : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("SORGENTI_BINARY") == nullptr) {
      GTEST_SKIP() << "SORGENTI_BINARY names the program to run";
    }
  }
};

bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST_F(ProgramStart, HelpAndVersionAnswerOnStandardOutputAndEndWithZero) {
  const Outcome help = run_program("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(help.out.rfind("Usage: sorgenti-e-fronti [--help | --version]\n", 0), 0u) << help.out;
  for (const char* part : {"SORGENTI_HOST", "SORGENTI_LESSON", "SORGENTI_SCRIPT", "SORGENTI_SPEED",
                           "F10", "F11", "F12", "/lessons/", "man 6 sorgenti-e-fronti"}) {
    EXPECT_TRUE(has(help.out, part)) << part;
  }
  for (const platform::Lesson& lesson : platform::lessons()) {
    EXPECT_TRUE(has(help.out, std::string(lesson.name))) << lesson.name;
  }

  const Outcome version = run_program("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.err, "");
  EXPECT_TRUE(
      std::regex_match(version.out, std::regex("sorgenti-e-fronti [0-9]+\\.[0-9]+\\.[0-9]+\n")))
      << version.out;
}

TEST_F(ProgramStart, AnyOtherArgumentIsRefusedWithStatusTwoAndTheUsage) {
  for (const char* arguments : {"-h", "--versione", "lesson.script", "--help --version", "''"}) {
    SCOPED_TRACE(arguments);
    const Outcome r = run_program(arguments);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");  // nothing started: no graphics error either
    EXPECT_TRUE(has(r.err, "unknown argument")) << r.err;
    EXPECT_TRUE(has(r.err, "Usage: sorgenti-e-fronti")) << r.err;
  }
}

TEST_F(ProgramStart, WithoutADisplayTheWindowSaysWhatToDoInsteadAndDoesNotWaitForAKey) {
  const Outcome r =
      run_program("", "-u DISPLAY -u WAYLAND_DISPLAY -u SORGENTI_SCRIPT SORGENTI_HOST=desktop");
  EXPECT_EQ(r.status, 1);  // not 124: standard input is no terminal, so no key is awaited
  EXPECT_EQ(r.out,
            "Graphics error: desktop host: no display: DISPLAY is not set\n"
            "Press any key to halt:");
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
  for (const char* part :
       {"SORGENTI_HOST=headless", "./run web", "build-web/sorgenti-e-fronti.html"}) {
    EXPECT_TRUE(has(r.err, part)) << part << " in " << r.err;
  }
}

}  // namespace
