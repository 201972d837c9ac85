// The text console over the graphics screen, the keyboard, the speaker and the
// millisecond delay.
#pragma once

#include <cstdint>
#include <string_view>

void gotoxy(int col, int row);  // 1-based 8 × 16 cells
int kbhit();                    // non-zero while a key code is waiting
int getch();                    // takes one key code, no echo
void delay(unsigned ms);
void sound(unsigned hz);
void nosound();

// Reads a float typed at the cursor, echoed and editable, ended by Enter. A line
// that holds no number leaves the value as it was.
void input_float(float& value);

namespace platform {

void console_power_on();
// Once graphics are started, std::cout writes at the cursor; closegraph gives
// the terminal back.
void console_attach();
void console_detach();
void console_write(std::string_view utf8);
int console_column();  // cursor, 1-based
int console_row();

}  // namespace platform
