// The text console over the graphics screen, the keyboard, the speaker and the
// millisecond delay.
#pragma once

#include <cstdint>
#include <string_view>

// 1-based 8 × 16 cells, 80 × 30 on the screen; a cell outside it is ignored.
void gotoxy(int col, int row);
int kbhit();  // non-zero while a key code is waiting; a poll point
int getch();  // takes one key code, no echo; polls while none is waiting
void delay(unsigned ms);
void sound(unsigned hz);
void nosound();

// Reads a float typed at the cursor, echoed and editable, ended by Enter. A line
// that holds no number leaves the value as it was; every reading takes a new
// line. Typing stops at the screen's last column; after Enter the cursor is on
// column 1 of the next row.
void input_float(float& value);

namespace platform {

void console_power_on();
// Once graphics are started, std::cout writes at the cursor; closegraph gives
// the terminal back.
void console_attach();
void console_detach();
// Draws UTF-8 text at the cursor as std::cout does once attached; an incomplete
// character is kept for the next write.
void console_write(std::string_view utf8);
int console_column();  // cursor, 1-based
int console_row();

}  // namespace platform
