// The text console over the graphics screen: a cursor on 80 × 30 cells of
// 8 × 16 pixels, and the program's standard output drawn there a character at
// a time while it is attached.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

constexpr int kConsoleColumns = 80;  // 640 / 8
constexpr int kConsoleRows = 30;     // 480 / 16
constexpr uint8_t kConsoleInk = 4;   // white in the program's palette
constexpr uint8_t kConsolePaper = 0;

void console_power_on();
// Once graphics are started, the standard output writes at the cursor;
// closegraph gives the terminal back.
void console_attach();
void console_detach();
bool console_attached();
// Draws UTF-8 text at the cursor; an incomplete character is kept for the next
// write.
void console_write(std::string_view utf8);
int console_column();  // cursor, 1-based
int console_row();

// Draws the glyph of code page 437 code over the whole cell (1-based).
void console_draw_cell(int col, int row, uint8_t code);
// Puts the cursor on a cell without any check; callers keep it in range.
void console_place(int col, int row);

}  // namespace platform
