// The page's check of a script it is given, by the machine's own reader.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/machine/scripts/script.h"

extern "C" {
char* sorgenti_check_buffer(unsigned bytes);
const char* sorgenti_check_script(unsigned name_bytes);
}

namespace {

std::string check(const std::string& name, const std::string& text) {
  char* buffer = sorgenti_check_buffer(static_cast<unsigned>(name.size() + text.size()));
  std::memcpy(buffer, name.data(), name.size());
  std::memcpy(buffer + name.size(), text.data(), text.size());
  return sorgenti_check_script(static_cast<unsigned>(name.size()));
}

TEST(PageScriptCheck, TheReadersOwnLineOrNothing) {
  EXPECT_EQ(check("l.script", "wait 100\nmove 10 10\n"), "");
  EXPECT_EQ(check("notes.txt", "wait 100\nciao\n"), "notes.txt:2: no command called \"ciao\"");
  EXPECT_EQ(check("a.gif", std::string("GIF89a\x80\x01", 8)).rfind("a.gif:1: ", 0), 0u);
  // A long recording's script is taken; a line longer than the reader holds is not.
  std::string long_text;
  while (long_text.size() <= 3 * platform::kMaxScriptBytes) long_text += "at 1.5\nmove 10 10\n";
  EXPECT_EQ(check("long.script", long_text), "");
  EXPECT_EQ(check("big.script", "wait 1\n" + std::string(platform::kMaxScriptBytes + 1, '#')),
            "big.script:2: longer than 1048576 bytes, the most a line may be");
}

}  // namespace
