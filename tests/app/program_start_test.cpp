// The program's first moments, before and at the machine's start: --help,
// --version, a refused argument, and a start where no window can open.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "platform/machine/boot.h"
#include "tests/support/program_run.h"
#include "tests/support/test_files.h"

namespace {

// The program with the given arguments and environment changes, standard input
// from /dev/null (not a terminal), at most 20 s.
RunOutcome run_program(const std::vector<std::string>& arguments,
                       const std::vector<std::string>& environment = {}) {
  RunStart start;
  start.arguments = arguments;
  start.environment = environment;
  start.folder = fresh_folder("start");
  return run_to_end(program_binary(), start, 20000);
}

class ProgramStart : public ::testing::Test {
 protected:
  void SetUp() override {
    if (program_binary().empty()) {
      GTEST_SKIP() << "SORGENTI_BINARY names the program to run";
    }
  }
};

bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST_F(ProgramStart, HelpAndVersionAnswerOnStandardOutputAndEndWithZero) {
  const RunOutcome help = run_program({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.errors, "");
  EXPECT_EQ(help.output.rfind("Usage: sorgenti-e-fronti [--help | --version]\n", 0), 0u)
      << help.output;
  for (const char* part : {"SORGENTI_HOST", "SORGENTI_LESSON", "SORGENTI_SCRIPT", "SORGENTI_SPEED",
                           "F10", "F11", "F12", "/lessons/", "man 6 sorgenti-e-fronti"}) {
    EXPECT_TRUE(has(help.output, part)) << part;
  }
  for (const platform::Lesson& lesson : platform::lessons()) {
    EXPECT_TRUE(has(help.output, std::string(lesson.name))) << lesson.name;
  }

  const RunOutcome version = run_program({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.errors, "");
  EXPECT_TRUE(
      std::regex_match(version.output, std::regex("sorgenti-e-fronti [0-9]+\\.[0-9]+\\.[0-9]+\n")))
      << version.output;
}

TEST_F(ProgramStart, AnyOtherArgumentIsRefusedWithStatusTwoAndTheUsage) {
  const std::vector<std::string> refused[] = {
      {"-h"}, {"--versione"}, {"lesson.script"}, {"--help", "--version"}, {""}};
  for (const std::vector<std::string>& arguments : refused) {
    SCOPED_TRACE(arguments.front());
    const RunOutcome r = run_program(arguments);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.output, "");  // nothing started: no graphics error either
    EXPECT_TRUE(has(r.errors, "unknown argument")) << r.errors;
    EXPECT_TRUE(has(r.errors, "Usage: sorgenti-e-fronti")) << r.errors;
  }
}

TEST_F(ProgramStart, WithoutADisplayTheWindowSaysWhatToDoInsteadAndDoesNotWaitForAKey) {
  const RunOutcome r =
      run_program({}, {"DISPLAY", "WAYLAND_DISPLAY", "SORGENTI_SCRIPT", "SORGENTI_HOST=desktop"});
  EXPECT_EQ(r.status, 1);  // in time: standard input is no terminal, so no key is awaited
  EXPECT_EQ(r.output,
            "Graphics error: desktop host: no display: DISPLAY is not set\n"
            "Press any key to halt:");
  EXPECT_EQ(r.errors.find('\n'), r.errors.size() - 1) << "one line: " << r.errors;
  for (const char* part :
       {"SORGENTI_HOST=headless", "./run web", "build-web/sorgenti-e-fronti.html"}) {
    EXPECT_TRUE(has(r.errors, part)) << part << " in " << r.errors;
  }
}

}  // namespace
