// What the observers heard, in the words every host shows: the readout's
// lines (the window's band, the page's panel) and the numbers in the
// program's unit of time, a frame being 0.1, with a decimal comma.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/observers.h"

namespace platform {

// frames × 0.1 with one decimal and a comma: 23 → "2,3", −4 → "-0,4".
std::string tenths_with_comma(int64_t frames);
// value with the given decimals and a comma: (1.8333, 2) → "1,83".
std::string decimals_with_comma(double value, int decimals);

// The readout, one line each (UTF-8, at most 80 characters, every one of
// them in code page 437): for each observer placed, where it stands, its last
// arrivals_shown arrivals, the last interval heard beside the emitted one and
// their ratio; then the source's speed over the wave's and the cone.
std::vector<std::string> readout_lines(const Observers& observers, size_t arrivals_shown);

}  // namespace platform
