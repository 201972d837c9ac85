// The console's number format and its reading of a typed float.
#include "platform/device/console_numbers.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/device/exact_decimal.h"

namespace platform {
namespace {

constexpr int kMaxDecimals = 50;  // keeps every text within the buffers below

// Drops trailing zeros of the fraction in text[begin, end), then a bare point.
void drop_trailing_zeros(std::string& text, size_t begin, size_t end) {
  const size_t point = text.find('.', begin);
  if (point == std::string::npos || point >= end) return;
  size_t keep = end;
  while (keep > point + 1 && text[keep - 1] == '0') --keep;
  if (keep == point + 1) keep = point;
  text.erase(keep, end - keep);
}

// The plain decimal of mantissa × 10^power, trailing zeros of its fraction dropped.
std::string plain_decimal(bool minus, uint64_t mantissa, int power) {
  std::string text = std::to_string(mantissa);
  if (power >= 0) {
    text.append(static_cast<size_t>(power), '0');
  } else {
    const size_t decimals = static_cast<size_t>(-power);
    if (text.size() <= decimals) text.insert(0, decimals - text.size() + 1, '0');
    text.insert(text.size() - decimals, 1, '.');
    drop_trailing_zeros(text, 0, text.size());
  }
  return minus ? "-" + text : text;
}

// The float that the decimal text is nearest to, with no saturation: a text
// beyond the float range is infinite, and so reads back as no finite float.
bool reads_back(const std::string& text, float value) {
  const float parsed = exact_float(text);
  return parsed == value && std::signbit(parsed) == std::signbit(value);
}

}  // namespace

std::string console_float_text(double value, int decimals) {
  decimals = std::clamp(decimals, 0, kMaxDecimals);
  char buffer[128];
  if (!std::isfinite(value)) {
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
  }
  if (value == 0) return "0";
  // The exponent as the digits show it: rounding may carry into the next power
  // of ten (0.0001f is 9.99999975e-05 and shows as 0.0001).
  std::snprintf(buffer, sizeof buffer, "%.*e", decimals, value);
  const int e = std::atoi(std::strchr(buffer, 'e') + 1);
  if (e >= -4 && e <= 6) {
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text = buffer;
    drop_trailing_zeros(text, 0, text.size());
    if (text == "-0") text = "0";
    return text;
  }
  std::string text = buffer;
  drop_trailing_zeros(text, 0, text.find('e'));
  return text;
}

bool read_float(std::string_view line, float& value) {
  size_t i = 0;
  const auto digit = [&line](size_t k) {
    return k < line.size() && line[k] >= '0' && line[k] <= '9';
  };
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\n' ||
                             line[i] == '\v' || line[i] == '\f' || line[i] == '\r')) {
    ++i;
  }
  const size_t start = i;
  if (i < line.size() && (line[i] == '+' || line[i] == '-')) ++i;
  size_t digits = 0;
  for (; digit(i); ++i) ++digits;
  if (i < line.size() && line[i] == '.') {
    for (++i; digit(i); ++i) ++digits;
  }
  if (digits == 0) return false;
  if (i < line.size() && (line[i] == 'e' || line[i] == 'E')) {
    size_t k = i + 1;
    if (k < line.size() && (line[k] == '+' || line[k] == '-')) ++k;
    if (digit(k)) {
      for (i = k; digit(i); ++i) {
      }
    }
  }
  // Read as strtof reads it in the program's C locale, '.' the decimal point.
  const float parsed = exact_float(line.substr(start, i - start));
  value = std::isinf(parsed) ? std::copysign(FLT_MAX, parsed) : parsed;
  return true;
}

std::string shortest_float_text(float value) {
  if (!std::isfinite(value)) return "";
  const bool minus = std::signbit(value);
  const double size = std::fabs(static_cast<double>(value));
  // Nine significant digits always read back as the same float. With fewer,
  // the digits rounded to nearest may miss while the next ones on the other
  // side of value still read back, where the float's neighbours are unevenly
  // spaced (at a power of two): so the neighbours of the rounded digits are
  // tried too. The one on the same side is farther and misses as well.
  uint64_t decade = 1;  // 10^(digits - 1)
  for (int digits = 1; digits <= 9; ++digits, decade *= 10) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, size);
    const char* e = std::strchr(buffer, 'e');
    uint64_t mantissa = 0;
    for (const char* c = buffer; c < e; ++c) {
      if (*c != '.') mantissa = mantissa * 10 + static_cast<uint64_t>(*c - '0');
    }
    const int power = std::atoi(e + 1) - (digits - 1);
    const std::string nearest = plain_decimal(minus, mantissa, power);
    if (reads_back(nearest, value) || mantissa == 0) return nearest;
    // Below the decade's first digits come the previous decade's last.
    const std::string below = mantissa == decade ? plain_decimal(minus, decade * 10 - 1, power - 1)
                                                 : plain_decimal(minus, mantissa - 1, power);
    if (reads_back(below, value)) return below;
    const std::string above = plain_decimal(minus, mantissa + 1, power);
    if (reads_back(above, value)) return above;
  }
  return "";  // not reached: nine digits read back
}

}  // namespace platform
