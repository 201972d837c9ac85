// A value as the 16-bit signed word of the machine the program was written
// for: past the range it wraps around, by defined arithmetic.
#pragma once

#include <cstdint>

#include "platform/device/word16.h"

constexpr int16_t parola(long value) {
  return platform::to_signed_word(value);
}
