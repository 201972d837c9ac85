// The exact decimal reader against the C library's strtof and strtod, which
// round correctly: edge cases, the exact midpoints between neighbouring floats
// and doubles (where ties to even decide) and their nearest neighbours, and
// random texts of every length and exponent.
#include "platform/device/exact_decimal.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using platform::exact_double;
using platform::exact_float;

// Bit for bit, so that the sign of zero and infinities count too.
void expect_same(const std::string& text) {
  const float ours_f = exact_float(text), theirs_f = std::strtof(text.c_str(), nullptr);
  uint32_t a = 0, b = 0;
  std::memcpy(&a, &ours_f, sizeof a);
  std::memcpy(&b, &theirs_f, sizeof b);
  EXPECT_EQ(a, b) << "float of " << text;
  const double ours_d = exact_double(text), theirs_d = std::strtod(text.c_str(), nullptr);
  uint64_t c = 0, d = 0;
  std::memcpy(&c, &ours_d, sizeof c);
  std::memcpy(&d, &theirs_d, sizeof d);
  EXPECT_EQ(c, d) << "double of " << text;
}

TEST(ExactDecimal, EdgeCases) {
  for (const char* text : {"0",
                           "-0",
                           "+0",
                           "0.0",
                           "-0.000",
                           "000",
                           "0e999999999999",
                           "1",
                           "-1",
                           "+2.5",
                           "0.1",
                           "3.14159",
                           ".5",
                           "5.",
                           "00012.50",
                           "1e10",
                           "1E-10",
                           "1e+3",
                           "-2.5e-3",
                           "123456789",
                           "16777216",
                           "16777217",
                           "16777218",
                           "16777219",
                           "9007199254740993",
                           "9007199254740992.5",
                           "340282346638528859811704183484516925440",
                           "340282356779733661637539395458142568448",
                           "340282356779733661637539395458142568447",
                           "3.4028235e38",
                           "3.5e38",
                           "1e39",
                           "1e40",
                           "1e308",
                           "1.7976931348623157e308",
                           "1.7976931348623158e308",
                           "1.797693134862315807e308",
                           "1e309",
                           "1e999999999999999",
                           "1.401298464324817e-45",
                           "7.006492321624085e-46",
                           "7.006492321624086e-46",
                           "7e-46",
                           "1e-45",
                           "1.1754943508222875e-38",
                           "1.1754942e-38",
                           "4.9406564584124654e-324",
                           "2.4703282292062327e-324",
                           "2.4703282292062328e-324",
                           "2.2250738585072014e-308",
                           "2.2250738585072011e-308",
                           "1e-400",
                           "1e-999999999999999",
                           "0.000000000000000000000000000000000000000000001",
                           "123.456e-2",
                           "98765432109876543210987654321098765432109876543210",
                           "0.30000000000000000555111512312578270211815834045410156250001"})
    expect_same(text);
}

// The exact decimal of a double, as many digits as it has.
std::string exact_text(double v) {
  char buffer[1200];
  std::snprintf(buffer, sizeof buffer, "%.800e", v);
  std::string text = buffer;
  const size_t e = text.find('e');
  size_t end = e;
  while (end > 0 && text[end - 1] == '0') --end;
  return text.substr(0, end) + text.substr(e);
}

// Midpoints decide by ties to even; a digit more either way must not.
void midpoints_around(const std::string& mid) {
  expect_same(mid);
  const size_t e = mid.find('e');
  expect_same(mid.substr(0, e) + "1" + mid.substr(e));
  std::string below = mid;
  for (size_t k = e; k-- > 0;) {
    if (below[k] == '.') continue;
    if (below[k] != '0') {
      --below[k];
      break;
    }
    below[k] = '9';
  }
  expect_same(below);
}

TEST(ExactDecimal, MidpointsBetweenNeighbours) {
  std::mt19937_64 random(31);
  for (int n = 0; n < 3000; ++n) {
    // Floats of every exponent, subnormals included, and their midpoints.
    const auto bits = static_cast<uint32_t>(random() % 0x7f7fffffu);
    float f = 0;
    std::memcpy(&f, &bits, sizeof f);
    const double mid =
        (static_cast<double>(f) + static_cast<double>(std::nextafter(f, FLT_MAX))) / 2;
    midpoints_around(exact_text(mid));
    expect_same(exact_text(static_cast<double>(f)));
  }
  for (int n = 0; n < 300; ++n) {
    // Doubles' midpoints need one bit more than a double: as a long double.
    const uint64_t bits = random() % 0x7fefffffffffffffull;
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    const long double mid =
        (static_cast<long double>(v) + static_cast<long double>(std::nextafter(v, DBL_MAX))) / 2;
    char buffer[1200];
    std::snprintf(buffer, sizeof buffer, "%.800Le", mid);
    std::string text = buffer;
    const size_t e = text.find('e');
    size_t end = e;
    while (end > 0 && text[end - 1] == '0') --end;
    midpoints_around(text.substr(0, end) + text.substr(e));
  }
}

TEST(ExactDecimal, RandomTexts) {
  std::mt19937_64 random(27);
  for (int n = 0; n < 20000; ++n) {
    std::string text;
    if (random() % 4 == 0) text += random() % 2 ? '-' : '+';
    const size_t length = 1 + random() % 30;
    const size_t point = random() % (length + 2);
    for (size_t i = 0; i < length; ++i) {
      if (i == point) text += '.';
      text += static_cast<char>('0' + random() % 10);
    }
    if (random() % 2 != 0) {
      text += random() % 2 ? 'e' : 'E';
      const auto e = static_cast<int>(random() % 800) - 400;
      text += std::to_string(e);
    }
    expect_same(text);
  }
}

}  // namespace
