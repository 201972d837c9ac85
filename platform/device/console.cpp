// The text console over the graphics screen: a cursor on 80 × 30 cells of
// 8 × 16 pixels, and the program's standard output drawn there a character at
// a time.
//
// Control characters: '\n' goes to column 1 of the next row, '\r' to column 1,
// '\b' one column back (within the row), '\t' to the next column 1, 9, 17, …,
// '\a' shows nothing; every other code shows its glyph. The screen never
// scrolls: on the last row a line end or a wrap past column 80 goes to column 1
// of that same row, and later text overwrites it.
#include "platform/device/console.h"

#include <cstdio>

#include "platform/device/cp437.h"
#include "platform/device/fonts.h"
#include "platform/device/screen.h"

namespace platform {
namespace {

struct Console {
  int col = 1;
  int row = 1;
  Utf8Decoder decoder;
  bool attached = false;
};

Console console_;

void next_row() {
  console_.col = 1;
  if (console_.row < kConsoleRows) ++console_.row;
}

void put_code(uint8_t code) {
  switch (code) {
    case '\n':
      next_row();
      return;
    case '\r':
      console_.col = 1;
      return;
    case '\b':
      if (console_.col > 1) --console_.col;
      return;
    case '\t':
      console_.col = (console_.col - 1) / 8 * 8 + 9;
      if (console_.col > kConsoleColumns) next_row();
      return;
    case '\a':
      return;
    default:
      console_draw_cell(console_.col, console_.row, code);
      if (++console_.col > kConsoleColumns) next_row();
  }
}

void put_byte(uint8_t byte) {
  console_.decoder.feed(byte, [](char32_t u) { put_code(cp437_from_unicode(u)); });
}

}  // namespace

void console_draw_cell(int col, int row, uint8_t code) {
  const int x0 = 8 * (col - 1);
  const int y0 = 16 * (row - 1);
  const uint8_t* glyph = kFont8x16[code];
  for (int r = 0; r < 16; ++r) {
    uint8_t* p = screen().row_for_write(y0 + r, 8) + x0;
    for (int b = 0; b < 8; ++b) p[b] = (glyph[r] & (0x80u >> b)) ? kConsoleInk : kConsolePaper;
  }
}

void console_place(int col, int row) {
  console_.col = col;
  console_.row = row;
}

void console_power_on() {
  console_detach();
  console_ = Console{};
}

// What the terminal was given before goes out before the screen takes over.
void console_attach() {
  if (console_.attached) return;
  std::fflush(stdout);
  console_.attached = true;
}

void console_detach() {
  console_.attached = false;
}

bool console_attached() {
  return console_.attached;
}

void console_write(std::string_view utf8) {
  for (const char c : utf8) put_byte(static_cast<uint8_t>(c));
}

int console_column() {
  return console_.col;
}
int console_row() {
  return console_.row;
}

}  // namespace platform
