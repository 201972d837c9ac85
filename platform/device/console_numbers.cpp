// The console's number format and its reading of a typed float.
#include "platform/device/console_numbers.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

}  // namespace platform
