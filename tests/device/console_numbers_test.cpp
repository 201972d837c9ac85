// The console's float format and its reading of a typed number.
#include "platform/device/console_numbers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "platform/device/console.h"

namespace {

using platform::console_float_text;
using platform::read_float;
using platform::shortest_float_text;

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

// The four values' text in a link: as short as it can be, with no exponent,
// and typed back it is the same float.
TEST(ShortestFloatText, Table) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {
      {0.1f, "0.1"},
      {-0.5f, "-0.5"},
      {1e-7f, "0.0000001"},
      {3.4e38f, "340000000000000000000000000000000000000"},
      {FLT_MAX, "340282350000000000000000000000000000000"},
      {-FLT_MAX, "-340282350000000000000000000000000000000"},
      {1e-45f, "0.000000000000000000000000000000000000000000001"},  // smallest denormal
      {FLT_MIN, "0.000000000000000000000000000000000000011754944"},
      {0.0f, "0"},
      {-0.0f, "-0"},
      {10.0f, "10"},
      {2.95f, "2.95"},
      {1.3f, "1.3"},
      {0.3f, "0.3"},
      {16777216.0f, "16777216"},
      {16777218.0f, "16777218"},
      {1e10f, "10000000000"},
      {123456.7f, "123456.7"},
      {0.0001f, "0.0001"},
      {1.0f / 3.0f, "0.33333334"},
      {8589973000.0f, "8589974000"},
      // At a power of two the float below is nearer than the one above: the
      // eight digits nearest to 2^87 and to 2^-96 read back as their
      // neighbours, the next ones on the other side do not.
      {0x1p87f, "154742510000000000000000000"},
      {0x1p-96f, "0.000000000000000000000000000012621775"},
      {std::numeric_limits<float>::infinity(), ""},
      {std::numeric_limits<float>::quiet_NaN(), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(shortest_float_text(c.value), c.text) << c.value;
}

// Across the floats' bit patterns, of both signs and every exponent: the text
// has the digits of the standard library's shortest (its scientific form: in
// its fixed form a large float keeps every digit of its exact value), only
// digits, a minus and a point, and the console's reading gives the float back,
// bit for bit.
TEST(ShortestFloatText, AgreesWithTheLibraryAndReadsBack) {
  int checked = 0;
  for (uint64_t bits = 0; bits <= UINT32_MAX; bits += 40009) {
    const uint32_t pattern = static_cast<uint32_t>(bits);
    float value;
    std::memcpy(&value, &pattern, sizeof value);
    if (!std::isfinite(value)) continue;
    char library[64];
    *std::to_chars(library, library + sizeof library - 1, value, std::chars_format::scientific)
         .ptr = '\0';
    const std::string text = shortest_float_text(value);
    // Decimals of at most nine digits that differ are different doubles.
    ASSERT_EQ(std::strtod(text.c_str(), nullptr), std::strtod(library, nullptr))
        << text << " " << library;
    ASSERT_EQ(text.find_first_not_of("-0123456789."), std::string::npos) << text;
    float back = 0;
    ASSERT_TRUE(read_float(text, back)) << text;
    uint32_t back_bits;
    std::memcpy(&back_bits, &back, sizeof back);
    ASSERT_EQ(back_bits, pattern) << text;
    ++checked;
  }
  EXPECT_GT(checked, 100000);
}

}  // namespace
