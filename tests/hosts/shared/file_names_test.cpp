// The names a host gives the files a user asks for: a recording takes its
// name when it starts, so that two recordings in one second never share one.
#include "platform/hosts/shared/file_names.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "tests/support/test_files.h"

namespace {

bool exists(const std::string& path) {
  return access(path.c_str(), F_OK) == 0;
}

TEST(ReservedNames, TwoRecordingsInOneSecondTakeTwoNames) {
  const std::string folder = fresh_folder("reserved");
  std::string error;
  const std::string first = platform::reserved_base(folder, "s", {".gif", ".script"}, error);
  const std::string second = platform::reserved_base(folder, "s", {".gif", ".script"}, error);
  ASSERT_FALSE(first.empty()) << error;
  ASSERT_FALSE(second.empty()) << error;
  EXPECT_NE(first, second);
  for (const std::string& base : {first, second}) {
    EXPECT_TRUE(exists(base + ".gif") && exists(base + ".script")) << base;
  }
  // Within one second the second is the first with -2 (or the next second's).
  if (second.size() == first.size() + 2) {
    EXPECT_EQ(second, first + "-2");
  }

  // A reservation never written leaves nothing; a written file stays.
  write_text(first + ".gif", "GIF89a");
  platform::release_reserved(first, {".gif", ".script"});
  EXPECT_TRUE(exists(first + ".gif"));
  EXPECT_FALSE(exists(first + ".script"));
  platform::release_reserved(second, {".gif", ".script"});
  EXPECT_FALSE(exists(second + ".gif") || exists(second + ".script"));
}

// A folder that is not one (a file of that name), as a removed output folder
// a file took the place of: no name, and the reason.
TEST(ReservedNames, AFolderThatCannotBeWrittenSaysWhy) {
  const std::string folder = fresh_folder("not_a_folder") + "/file";
  write_text(folder, "");
  std::string error;
  EXPECT_EQ(platform::reserved_base(folder, "s", {".gif", ".script"}, error), "");
  EXPECT_NE(error.find(folder + "/s-"), std::string::npos) << error;
  EXPECT_NE(error.find("Not a directory"), std::string::npos) << error;
}

}  // namespace
