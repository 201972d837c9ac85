// The settings as the environment gives them: SORGENTI_SCALE is read with the
// rest, and a value that is no scale stops the run with one line.
#include "platform/machine/settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

namespace {

void clear_settings() {
  for (const char* name : {"SORGENTI_HOST", "SORGENTI_SCRIPT", "SORGENTI_LESSON", "SORGENTI_VALUES",
                           "SORGENTI_SPEED", "SORGENTI_SCALE", "SORGENTI_OUTPUT"}) {
    unsetenv(name);
  }
}

// The settings with one variable set to value.
platform::Settings with(const char* name, const std::string& value) {
  clear_settings();
  setenv(name, value.c_str(), 1);
  platform::Settings s = platform::settings_from_environment();
  unsetenv(name);
  return s;
}

platform::Settings with_scale(const char* scale) {
  for (const char* name : {"SORGENTI_HOST", "SORGENTI_SCRIPT", "SORGENTI_LESSON", "SORGENTI_VALUES",
                           "SORGENTI_SPEED", "SORGENTI_SCALE", "SORGENTI_OUTPUT"}) {
    unsetenv(name);
  }
  if (scale != nullptr) setenv("SORGENTI_SCALE", scale, 1);
  platform::Settings s = platform::settings_from_environment();
  unsetenv("SORGENTI_SCALE");
  return s;
}

TEST(Settings, ScaleIsWholeOrUnset) {
  EXPECT_FALSE(with_scale(nullptr).whole_scales);
  EXPECT_EQ(with_scale(nullptr).error, "");
  EXPECT_FALSE(with_scale("").whole_scales);
  EXPECT_EQ(with_scale("").error, "");
  EXPECT_TRUE(with_scale("whole").whole_scales);
  EXPECT_EQ(with_scale("whole").error, "");
  for (const char* bad : {"2", "Whole", " whole", "intera"}) {
    const platform::Settings s = with_scale(bad);
    EXPECT_FALSE(s.whole_scales) << bad;
    EXPECT_EQ(s.error,
              "SORGENTI_SCALE: \"" + std::string(bad) + "\" is no scale (whole, or unset)");
  }
}

// The front panel's range, 1/64 to 64, and 0: no other speed starts.
TEST(Settings, SpeedIsInThePanelsRange) {
  struct Case {
    const char* given;
    double speed;  // 0 with an error line: refused
    bool taken;
  } cases[] = {
      {"0", 0, true},      {"0.015625", 0.015625, true},
      {"1", 1, true},      {" 64 ", 64, true},
      {"0.5", 0.5, true},  {"0.015624", 0, false},
      {"0.001", 0, false}, {"64.5", 0, false},
      {"1000", 0, false},  {"10000000000000000000000000", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    const platform::Settings s = with("SORGENTI_SPEED", c.given);
    if (c.taken) {
      EXPECT_EQ(s.error, "");
      EXPECT_EQ(s.speed, c.speed);
    } else {
      EXPECT_EQ(s.error, "SORGENTI_SPEED: \"" + std::string(c.given) +
                             "\" is not a speed (0.015625 to 64, or 0 fastest)");
    }
    double speed = -1;
    std::string error;
    EXPECT_EQ(platform::speed_setting(c.given, speed, error), c.taken);
    EXPECT_EQ(error, c.taken ? "" : s.error);
  }
}

// A setting's line shows its value with no byte that works the terminal:
// printable UTF-8 kept, other bytes as \xHH, at most 80 characters.
TEST(Settings, ErrorLinesEscapeTheValue) {
  const std::string long_value = "\x1B[2J" + std::string(100, 'a');
  struct Case {
    const char* name;
    std::string value;
    std::string line;
  } cases[] = {
      {"SORGENTI_HOST", "\x1B]0;title\x07",
       "SORGENTI_HOST: no host called \"\\x1B]0;title\\x07\" (desktop or headless)"},
      {"SORGENTI_SPEED", "1\x1B[31m",
       "SORGENTI_SPEED: \"1\\x1B[31m\" is not a speed (0.015625 to 64, or 0 fastest)"},
      {"SORGENTI_SCALE", "wh\x7Fole",
       "SORGENTI_SCALE: \"wh\\x7Fole\" is no scale (whole, or unset)"},
      {"SORGENTI_OUTPUT", "out\x1B[2J\x01",
       "SORGENTI_OUTPUT: \"out\\x1B[2J\\x01\" is not a folder"},
      {"SORGENTI_OUTPUT", "caff\xC3\xA8\xC3",
       "SORGENTI_OUTPUT: \"caff\xC3\xA8\\xC3\" is not a folder"},
      {"SORGENTI_SPEED", long_value,
       "SORGENTI_SPEED: \"\\x1B[2J" + std::string(76, 'a') +
           "...\" is not a speed (0.015625 to 64, or 0 fastest)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(with(c.name, c.value).error, c.line);
  }
}

}  // namespace
