// The one rule for a decimal number a person types, in every place that takes
// one (the SORGENTI_… settings, a script's `speed`, the four values of
// SORGENTI_VALUES and of the page's ?valori=): digits, and optionally a point
// followed by more digits. Nothing else: no plus sign, exponent, hexadecimal,
// infinity, bare point or digits missing on either side of it. Each place says
// which of the few liberties it allows.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct DecimalForm {
  bool minus = false;          // a leading minus sign
  bool comma = false;          // a comma in place of the point
  bool blanks_around = false;  // spaces and tabs before and after
};

// The number as its plain decimal text: an optional minus, the digits as
// given, and a point with the digits after it ("0,5" is "0.5"); nullopt when
// text is not a number in that form.
std::optional<std::string> decimal_text(std::string_view text, DecimalForm form);

// The number's value; nullopt also for one too large for a double.
std::optional<double> decimal_value(std::string_view text, DecimalForm form);

}  // namespace platform
