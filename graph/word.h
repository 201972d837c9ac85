// Coordinates as the 16-bit ints of the drawing routines: an offset past the
// range wraps as it did on the 16-bit machine instead of overflowing.
#pragma once

#include <cstdint>

namespace graph_detail {

constexpr int word(long value) {
  const auto low = static_cast<uint16_t>(static_cast<unsigned long>(value) & 0xFFFFu);
  return low < 0x8000u ? static_cast<int>(low) : static_cast<int>(low) - 0x10000;
}

}  // namespace graph_detail
