// Decimal text read into the nearest float or double, as the C library's
// strtof and strtod read it in the C locale: [+|-]digits[.digits][(e|E)[+|-]digits],
// rounded to nearest, ties to even, too large giving infinity and too small
// zero, with the sign kept. Exact by whole-number arithmetic, so that the page
// carries neither the C library's reader nor the long-double arithmetic it
// needs. The caller has checked the form; what does not fit it reads as 0.
#pragma once

#include <string_view>

namespace platform {

float exact_float(std::string_view decimal);
double exact_double(std::string_view decimal);

}  // namespace platform
