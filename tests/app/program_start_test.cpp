// The program's first moments, before and at the machine's start: --help,
// --version, a refused argument, and a start where no window can open.
#include <gtest/gtest.h>

#include <filesystem>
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
                           "F4", "F5", "F10", "F11", "F12"}) {
    EXPECT_TRUE(has(help.output, part)) << part;
  }
  for (const platform::Lesson& lesson : platform::lessons()) {
    EXPECT_TRUE(
        has(help.output, std::string(lesson.italian) + " (" + std::string(lesson.name) + ")"))
        << lesson.name;
  }

  const RunOutcome version = run_program({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.errors, "");
  EXPECT_TRUE(
      std::regex_match(version.output, std::regex("sorgenti-e-fronti [0-9]+\\.[0-9]+\\.[0-9]+\n")))
      << version.output;
}

// The folders --help names for the lessons and the guides, and the manual page.
struct Named {
  std::string lessons, guide, italian_guide, manual;
};

Named named_in(const std::string& help) {
  std::smatch m;
  Named n;
  if (std::regex_search(help, m, std::regex("are in (\\S+)/, with template"))) n.lessons = m[1];
  if (std::regex_search(help, m, std::regex("Guide: (\\S+),\n"))) n.guide = m[1];
  if (std::regex_search(help, m, std::regex("in Italian (\\S+), and (man [^\n]+)\n"))) {
    n.italian_guide = m[1];
    n.manual = m[2];
  }
  return n;
}

// From its build folder the program names the lessons and guides of its
// source tree, which are there; anywhere else, the installation's folders.
TEST_F(ProgramStart, HelpNamesWhereTheLessonsAreForTheProgramThatRuns) {
  const Named here = named_in(run_program({"--help"}).output);
  ASSERT_FALSE(here.lessons.empty());
  for (const platform::Lesson& lesson : platform::lessons()) {
    EXPECT_TRUE(
        std::filesystem::is_regular_file(here.lessons + "/" + std::string(lesson.name) + ".script"))
        << here.lessons << " holds " << lesson.name;
  }
  EXPECT_TRUE(std::filesystem::is_regular_file(here.lessons + "/template.script"));
  EXPECT_TRUE(std::filesystem::is_regular_file(here.guide)) << here.guide;
  EXPECT_TRUE(std::filesystem::is_regular_file(here.italian_guide)) << here.italian_guide;
  EXPECT_EQ(here.manual.rfind("man -l /", 0), 0u) << here.manual;
  EXPECT_TRUE(has(here.manual, "/packaging/sorgenti-e-fronti.1")) << here.manual;

  // The same program copied out of its build folder, as an installation puts it.
  const std::string elsewhere = fresh_folder("copied") + "/sorgenti-e-fronti";
  std::filesystem::copy_file(program_binary(), elsewhere);
  RunStart start;
  start.arguments = {"--help"};
  start.folder = fresh_folder("start");
  const Named installed = named_in(run_to_end(elsewhere, start, 20000).output);
  EXPECT_TRUE(has(installed.lessons, "/share/sorgenti-e-fronti/lessons")) << installed.lessons;
  EXPECT_FALSE(has(installed.lessons, "docs/lessons")) << installed.lessons;
  EXPECT_TRUE(has(installed.guide, "/share/doc/sorgenti-e-fronti/README.md")) << installed.guide;
  EXPECT_EQ(installed.manual, "man 1 sorgenti-e-fronti");
}

TEST_F(ProgramStart, AnyOtherArgumentIsRefusedWithStatusTwoNamingItAndTheUsage) {
  const struct {
    std::vector<std::string> arguments;
    const char* said;
  } refused[] = {
      {{"-h"}, "unknown argument \"-h\""},
      {{"--versione"}, "unknown argument \"--versione\""},
      {{"lesson.script"}, "unknown argument \"lesson.script\""},
      {{""}, "unknown argument \"\""},
      {{"--help", "extra"}, "unexpected argument \"extra\" after --help"},
      {{"--help", "--version"}, "unexpected argument \"--version\" after --help"},
      {{"--version", "--help", "x"}, "unexpected argument \"--help\" after --version"},
      {{"x", "--help"}, "unknown argument \"x\""},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.said);
    const RunOutcome r = run_program(c.arguments);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.output, "");  // nothing started: no graphics error either
    EXPECT_EQ(r.errors.rfind(std::string("sorgenti-e-fronti: ") + c.said + "\n", 0), 0u)
        << r.errors;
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
