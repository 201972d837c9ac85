#include "platform/machine/decimal.h"

#include <cmath>

#include "platform/device/exact_decimal.h"

namespace platform {
namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::optional<std::string> decimal_text(std::string_view text, DecimalForm form) {
  if (form.blanks_around) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  }
  std::string plain;
  size_t i = 0;
  if (form.minus && i < text.size() && text[i] == '-') plain += text[i++];
  // One or more digits from i on, copied; false when there are none.
  const auto digits = [&] {
    const size_t start = i;
    while (i < text.size() && is_digit(text[i])) plain += text[i++];
    return i > start;
  };
  if (!digits()) return std::nullopt;
  if (i < text.size() && (text[i] == '.' || (form.comma && text[i] == ','))) {
    plain += '.';
    ++i;
    if (!digits()) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;
  return plain;
}

std::optional<double> decimal_value(std::string_view text, DecimalForm form) {
  const std::optional<std::string> plain = decimal_text(text, form);
  if (!plain) return std::nullopt;
  // Plain decimal digits, read with the point the program's C locale keeps.
  const double value = exact_double(*plain);
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace platform
