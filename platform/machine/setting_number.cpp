#include "platform/machine/setting_number.h"

#include <cmath>
#include <cstdlib>

namespace platform {
namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Past the digits from i on; i itself when there are none.
size_t after_digits(const std::string& s, size_t i) {
  while (i < s.size() && is_digit(s[i])) ++i;
  return i;
}

}  // namespace

std::optional<double> setting_number(const std::string& text, bool negative_allowed) {
  size_t begin = 0, end = text.size();
  while (begin < end && is_blank(text[begin])) ++begin;
  while (end > begin && is_blank(text[end - 1])) --end;
  const std::string number = text.substr(begin, end - begin);

  size_t i = 0;
  if (negative_allowed && i < number.size() && number[i] == '-') ++i;
  const size_t whole = after_digits(number, i);
  if (whole == i) return std::nullopt;
  i = whole;
  if (i < number.size() && number[i] == '.') {
    const size_t fraction = after_digits(number, i + 1);
    if (fraction == i + 1) return std::nullopt;
    i = fraction;
  }
  if (i != number.size()) return std::nullopt;
  // Plain decimal digits now; only a number too long for a double is refused.
  const double value = std::strtod(number.c_str(), nullptr);
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace platform
