// Text in the 8 × 8 font: only the glyphs' set pixels are written.
#include "platform/device/fonts.h"
#include "platform/device/graphics/state.h"

using namespace platform::gfx;

void outtextxy(int x, int y, const char* text) {
  if (!ready() || text == nullptr) return;
  const Clip c = clip();
  const uint8_t colour = state().colour;
  const int64_t top = screen_y(y);
  if (c.empty() || top > c.bottom || top + 7 < c.top) return;
  int64_t left = screen_x(x);
  for (const char* p = text; *p != '\0' && left <= c.right; ++p, left += 8) {
    if (left + 7 < c.left) continue;
    const uint8_t* glyph = platform::kFont8x8[static_cast<unsigned char>(*p)];
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col)
        if (glyph[row] & (0x80u >> col)) plot(c, left + col, top + row, colour);
  }
}
