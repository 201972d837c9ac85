// The two palette levels: hardware colour → 6-bit red, green, blue, and
// colour index → hardware colour. Levels keep their low six bits, as a video
// DAC does; indices or hardware colours out of range change nothing.
#include "platform/device/graphics/state.h"

using namespace platform::gfx;

void setrgbpalette(int colour, int red, int green, int blue) {
  if (!ready()) return;
  platform::screen().set_hardware_colour(
      colour, platform::Rgb6{static_cast<uint8_t>(red & 63), static_cast<uint8_t>(green & 63),
                             static_cast<uint8_t>(blue & 63)});
}

void setpalette(int index, int colour) {
  if (!ready()) return;
  platform::screen().map_index(index, colour);
}
