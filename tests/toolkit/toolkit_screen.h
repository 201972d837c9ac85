// What the toolkit's tests share: a machine with the pointer shown as the
// program shows it, a patterned background, whole-screen copies to compare and
// the pixels a text of the 8 × 8 font sets.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

#include "mouse/mouse.h"
#include "platform/api/graphics.h"
#include "platform/device/fonts.h"
#include "platform/device/screen.h"
#include "tests/support/machine_fixture.h"

// True when text written with its top-left corner at (x0, y0) sets (x, y).
inline bool inked(const char* text, int x0, int y0, int x, int y) {
  if (y < y0 || y > y0 + 7 || x < x0) return false;
  const size_t n = static_cast<size_t>((x - x0) / 8);
  if (n >= std::strlen(text)) return false;
  const uint8_t row = platform::kFont8x8[static_cast<unsigned char>(text[n])][y - y0];
  return (row & (0x80u >> ((x - x0) % 8))) != 0;
}

class ToolkitTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    mousereset();
    mostramouse();
  }

  using Copy = std::unique_ptr<platform::Screen>;
  static Copy copy() { return std::make_unique<platform::Screen>(platform::screen()); }

  // Every pixel of the rectangle a different neighbour: a put back at the wrong
  // place or from the wrong moment shows.
  static void pattern(int l, int t, int r, int b) {
    for (int y = t; y <= b; ++y)
      for (int x = l; x <= r; ++x) putpixel(x, y, (x * 3 + y * 7 + x / 5) % 16);
  }
  static void pattern() { pattern(0, 0, 639, 479); }

  // "" when the screen equals the copy inside (l, t)–(r, b), else where not.
  static std::string differences(const platform::Screen& was, int l = 0, int t = 0, int r = 639,
                                 int b = 479) {
    int count = 0;
    std::ostringstream first;
    for (int y = t; y <= b; ++y)
      for (int x = l; x <= r; ++x)
        if (platform::screen().pixel(x, y) != was.pixel(x, y) && count++ == 0)
          first << " first at (" << x << ", " << y << "): " << int{platform::screen().pixel(x, y)}
                << " instead of " << int{was.pixel(x, y)};
    return count == 0 ? "" : std::to_string(count) + " pixels differ;" + first.str();
  }

  // "" when (l, t)–(r, b) shows text at (x0, y0) in ink over paper, else where not.
  std::string text_shown(const char* text, int x0, int y0, int ink, int paper, int l, int t, int r,
                         int b) const {
    for (int y = t; y <= b; ++y)
      for (int x = l; x <= r; ++x) {
        const int want = inked(text, x0, y0, x, y) ? ink : paper;
        if (pixel(x, y) != want)
          return "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                 std::to_string(pixel(x, y)) + ", not " + std::to_string(want);
      }
    return "";
  }
};
