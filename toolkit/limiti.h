// The rectangle limits shared by the window, the pop-up panel and the push
// button, and the 16-bit words their fields hold.
#pragma once

#include <cstdint>

namespace fines {

// A value as a 16-bit signed word: past the range it wraps as on the 16-bit
// machine, by defined arithmetic.
constexpr int16_t parola(long value) {
  const auto low = static_cast<uint16_t>(static_cast<unsigned long>(value) & 0xFFFFu);
  return static_cast<int16_t>(low < 0x8000u ? static_cast<int>(low)
                                            : static_cast<int>(low) - 0x10000);
}

// A negative left or top becomes 0; a right edge above 640 becomes 639 and a
// bottom edge above 480 becomes 479 (640 and 480 themselves stay).
constexpr void limita_rettangolo(int& x, int& y, int& x1, int& y1) {
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  if (x1 > 640) x1 = 639;
  if (y1 > 480) y1 = 479;
}

}  // namespace fines
