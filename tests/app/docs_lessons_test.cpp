// The guides that list the lessons name every lesson compiled into the
// program, the teachers' guide with the title the page lists it by and the
// Italian name it links it by: a lesson added, renamed or retitled shows here
// until the guides follow.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/machine/boot.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;

fs::path repository() {
  return fs::path(__FILE__).parent_path().parent_path().parent_path();
}

TEST(DocsLessons, TheGuidesNameEveryCompiledInLesson) {
  const std::string guida = read_bytes((repository() / "docs" / "guida.md").string());
  const std::string readme = read_bytes((repository() / "README.md").string());
  const std::string manual =
      read_bytes((repository() / "packaging" / "sorgenti-e-fronti.1.in").string());
  ASSERT_FALSE(platform::lessons().empty());
  for (const platform::Lesson& lesson : platform::lessons()) {
    const std::string name(lesson.name);
    SCOPED_TRACE(name);
    const std::string italian(lesson.italian);
    // The guide links a lesson by its Italian name, as the page does, and the
    // link works inside the page.
    const std::string link = "?lezione=" + italian;
    const std::string row = "| " + std::string(lesson.title) + " | [" + link + "](" + link + ") |";
    EXPECT_NE(guida.find(row), std::string::npos) << "guida.md has no row " << row;
    EXPECT_NE(readme.find("`?lezione=" + italian + "` |"), std::string::npos) << "README.md";
    EXPECT_NE(readme.find("`" + name + "`"), std::string::npos) << "README.md";
    EXPECT_NE(manual.find(".BR " + name), std::string::npos) << "the manual page";
  }
}

}  // namespace
