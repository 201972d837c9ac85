// Screenshots as indexed PNG files: one 4-bit index a pixel and the 16-entry
// palette of the moment. The same picture always gives the same bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/device/screen.h"

namespace platform {

// pixels: width × height colour indices 0–15, row after row.
bool write_png(const std::string& path, const uint8_t* pixels, int width, int height,
               const std::array<Rgb8, kColours>& palette, std::string& error);

// The device's screen and its palette as they are now.
bool write_screen_png(const std::string& path, const Screen& screen, std::string& error);

}  // namespace platform
