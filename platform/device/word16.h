// The machine's 16-bit words: any integer wrapped to a signed word, and a
// signed value as the unsigned word that holds it, both by defined arithmetic.
#pragma once

#include <cstdint>

namespace platform {

constexpr uint16_t to_word(int64_t value) {
  return static_cast<uint16_t>(static_cast<uint64_t>(value) & 0xFFFFu);
}

constexpr int16_t to_signed_word(int64_t value) {
  const uint16_t low = to_word(value);
  return static_cast<int16_t>(low < 0x8000u ? static_cast<int32_t>(low)
                                            : static_cast<int32_t>(low) - 0x10000);
}

}  // namespace platform
