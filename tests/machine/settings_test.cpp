// The settings as the environment gives them: SORGENTI_SCALE is read with the
// rest, and a value that is no scale stops the run with one line.
#include "platform/machine/settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

namespace {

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

}  // namespace
