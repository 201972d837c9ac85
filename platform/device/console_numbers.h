// Numbers on the console: the default format of floats written to it, a float
// read from a typed line the way a C++ stream reads one, and the shortest text
// to type for a float.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The console's default format with the given number of decimals (6 by
// default). With e the power of ten of the first significant digit once
// rounded to that many decimals after it: for
// −4 ≤ e ≤ 6 fixed notation rounded to that many decimals, otherwise one digit,
// the decimals and an exponent of at least two digits (1e-05, 1.234568e+07); in
// both, trailing zeros and then a bare point are dropped. Zero is "0", of
// either sign.
std::string console_float_text(double value, int decimals = 6);

// The number at the start of a typed line, as a C++ stream reads a float:
// blanks skipped, an optional sign, digits with an optional fraction (at least
// one digit in all), an optional exponent ('e' or 'E', optional sign, digits;
// an 'e' without digits is not part of the number); what follows is ignored.
// False when the line holds no number ("", letters, "inf", "nan", a lone sign
// or point), and value is left as it was. Otherwise value is the number
// correctly rounded to float; beyond the float range it is the largest float of
// that sign.
bool read_float(std::string_view line, float& value);

// The shortest plain decimal (an optional minus, digits, optionally a point and
// more digits: never an exponent) that read_float reads back as exactly value,
// of either sign of zero; of several that short, the nearest to value. Empty
// for infinity and NaN, which no decimal reads back as.
std::string shortest_float_text(float value);

}  // namespace platform
