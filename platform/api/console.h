// The console calls of the program: the cursor, the keyboard, the speaker,
// the millisecond delay, the reading of a typed number and the standard output.
// Those that wait or ask for input are where the machine polls: kbhit, getch,
// delay and input_float.
#pragma once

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

// The standard output: UTF-8 text (shown in code page 437), floats in the
// console's default format and whole numbers, drawn at the cursor while
// graphics run and written to the process's standard output otherwise. Only
// what the program writes: a char would show as its code, so it is refused.
class ConsoleOutput {
 public:
  ConsoleOutput& operator<<(const char* utf8);
  ConsoleOutput& operator<<(float value);
  ConsoleOutput& operator<<(int value);
  ConsoleOutput& operator<<(char) = delete;
};
extern ConsoleOutput cout;
