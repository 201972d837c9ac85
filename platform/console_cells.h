// The console's cells, shared by its output and its reading.
#pragma once

#include <cstdint>

namespace platform {

constexpr int kConsoleColumns = 80;  // 640 / 8
constexpr int kConsoleRows = 30;     // 480 / 16
constexpr uint8_t kConsoleInk = 4;   // white in the program's palette
constexpr uint8_t kConsolePaper = 0;

// Draws the glyph of code page 437 code over the whole cell (1-based).
void console_draw_cell(int col, int row, uint8_t code);
// Puts the cursor on a cell without any check; callers keep it in range.
void console_place(int col, int row);

}  // namespace platform
