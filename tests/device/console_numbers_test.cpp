// The console's float format and its reading of a typed number.
#include "platform/device/console_numbers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "platform/device/console.h"

namespace {

using platform::console_float_text;
using platform::read_float;

TEST(ConsoleFloatText, DefaultFormat) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {10.0f, "10"},
      {2.5f, "2.5"},
      {0.1f, "0.1"},
      {1.2345678f, "1.234568"},
      {0.00001f, "1e-05"},
      {1.2345678e7f, "1.234568e+07"},
      {-3.0f, "-3"},
      {0.0f, "0"},
      {-0.0f, "0"},
      {-2.5f, "-2.5"},
      {0.0001f, "0.0001"},         // e = −4, still fixed
      {0.000123456f, "0.000123"},  // six decimals, not six digits
      {123456.7f, "123456.703125"},
      {9999999.0f, "9999999"},  // e = 6: a whole number in full
      {1e7f, "1e+07"},
      {1.5e-5f, "1.5e-05"},
      {9.9999999e-5, "0.0001"},  // rounding carries into e = −4
      {9999999.6, "1e+07"},      // and into e = 7
      {9.9999999, "10"},
      {FLT_MAX, "3.402823e+38"},
      {1e-45f, "1.401298e-45"},  // smallest denormal
      {1e100, "1e+100"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
  };
  for (const Case& c : cases) EXPECT_EQ(console_float_text(c.value), c.text) << c.value;
}

TEST(ReadFloat, Lines) {
  constexpr float kOld = 7.0f;
  struct Case {
    const char* line;
    bool read;
    float value;
  };
  const Case cases[] = {
      {"12.5", true, 12.5f},
      {"   -3", true, -3.0f},
      {"+4", true, 4.0f},
      {".5", true, 0.5f},
      {"5.", true, 5.0f},
      {"1e3", true, 1000.0f},
      {"2E-2", true, 0.02f},
      {"1e", true, 1.0f},  // an 'e' without digits is not part of the number
      {"1e+", true, 1.0f},
      {"2.5ex", true, 2.5f},
      {"12abc", true, 12.0f},
      {"3.4.5", true, 3.4f},
      {"0x10", true, 0.0f},  // no hexadecimal: the number is the 0
      {"1,5", true, 1.0f},
      {"0.1", true, 0.1f},
      {"16777217", true, 16777216.0f},  // ties round to even
      {"3.40282357e38", true, FLT_MAX},
      {"1e39", true, FLT_MAX},
      {"-1e39", true, -FLT_MAX},
      {"1e999999999999", true, FLT_MAX},
      {"1e-45", true, 1.401298e-45f},
      {"1e-50", true, 0.0f},
      {"", false, kOld},
      {"   ", false, kOld},
      {"abc", false, kOld},
      {"inf", false, kOld},
      {"nan", false, kOld},
      {"-", false, kOld},
      {".", false, kOld},
      {"+.", false, kOld},
      {"-.e5", false, kOld},
      {"e5", false, kOld},
  };
  for (const Case& c : cases) {
    float value = kOld;
    EXPECT_EQ(read_float(c.line, value), c.read) << '"' << c.line << '"';
    EXPECT_EQ(value, c.value) << '"' << c.line << '"';
  }
  float tiny = kOld;
  read_float("-1e-50", tiny);
  EXPECT_TRUE(tiny == 0.0f && std::signbit(tiny));
}

}  // namespace
