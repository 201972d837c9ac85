// The two bitmap fonts, in code page 437 order, generated at build time from
// the system's console fonts and compiled in: 8 × 8 for the graphics text,
// 8 × 16 for the text console. Bit 7 of a row byte is the leftmost pixel.
#pragma once

#include <cstdint>

namespace platform {

extern const uint8_t kFont8x8[256][8];
extern const uint8_t kFont8x16[256][16];

}  // namespace platform
