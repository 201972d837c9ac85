// A value as the 16-bit signed word of the machine the program was written
// for: past the range it wraps around, by defined arithmetic.
#pragma once

#include <cstdint>

constexpr int16_t parola(long value) {
  const auto low = static_cast<uint16_t>(static_cast<unsigned long>(value) & 0xFFFFu);
  return static_cast<int16_t>(low < 0x8000u ? static_cast<int>(low)
                                            : static_cast<int>(low) - 0x10000);
}
