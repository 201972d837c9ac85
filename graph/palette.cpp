// The standard palette and the four ramps.
#include <array>
#include <cstddef>
#include <cstdint>

#include "graph/graph.h"
#include "platform/api/graphics.h"

namespace {

struct Colour {
  uint8_t red, green, blue;  // 6-bit components
};

constexpr std::array<Colour, 16> kStandard = {{
    {0, 0, 0},     // black
    {20, 20, 20},  // dark grey
    {30, 30, 30},  // grey
    {42, 42, 42},  // light grey
    {63, 63, 63},  // white
    {40, 0, 0},    // dark red
    {63, 0, 0},    // red
    {0, 40, 0},    // dark green
    {0, 63, 0},    // green
    {0, 0, 40},    // dark blue
    {0, 0, 63},    // blue
    {40, 40, 0},   // olive
    {63, 63, 0},   // yellow
    {40, 0, 40},   // purple
    {63, 0, 63},   // magenta
    {45, 45, 45},  // silver
}};

// How one component runs along a ramp.
enum class Slope { none, rising, falling };

constexpr int component(Slope slope, int j) {
  switch (slope) {
    case Slope::rising:
      return 4 * j + 3;
    case Slope::falling:
      return 63 - 4 * j;
    default:
      return 0;
  }
}

struct Ramp {
  int iniz, fin;  // the standard indices of its two ends
  int first;      // its lowest entry; the entries run up to 15
  Slope red, green, blue;
};

constexpr std::array<Ramp, 4> kRamps = {{
    {0, 4, 0, Slope::rising, Slope::rising, Slope::rising},  // black to white
    {6, 8, 1, Slope::falling, Slope::rising, Slope::none},   // red to green
    {6, 10, 1, Slope::falling, Slope::none, Slope::rising},  // red to blue
    {8, 10, 1, Slope::none, Slope::falling, Slope::rising},  // green to blue
}};

}  // namespace

void grafica_palette() {
  for (int j = 0; j < 16; ++j) {
    const Colour& c = kStandard[static_cast<size_t>(j)];
    setrgbpalette(j, c.red, c.green, c.blue);
  }
  for (int j = 0; j < 16; ++j) setpalette(j, j);
}

void grafica_palette(int iniz, int fin) {
  if (iniz == 0 && fin == 0) {
    grafica_palette();
    return;
  }
  for (const Ramp& ramp : kRamps) {
    if (ramp.iniz != iniz || ramp.fin != fin) continue;
    for (int j = ramp.first; j < 16; ++j) {
      setrgbpalette(j, component(ramp.red, j), component(ramp.green, j), component(ramp.blue, j));
      setpalette(j, j);
    }
    return;
  }
}
