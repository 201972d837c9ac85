// The key queue shared by kbhit/getch and the console's reading. Codes are code
// page 437 bytes; a key without a character is a 0 followed by its scan code.
#pragma once

#include <cstdint>

namespace platform {

constexpr uint8_t kScanF1 = 59;  // F1–F10 are 59–68
constexpr uint8_t kScanHome = 71;
constexpr uint8_t kScanUp = 72;
constexpr uint8_t kScanPageUp = 73;
constexpr uint8_t kScanLeft = 75;
constexpr uint8_t kScanRight = 77;
constexpr uint8_t kScanEnd = 79;
constexpr uint8_t kScanDown = 80;
constexpr uint8_t kScanPageDown = 81;
constexpr uint8_t kScanInsert = 82;
constexpr uint8_t kScanDelete = 83;
constexpr uint8_t kScanF11 = 133;
constexpr uint8_t kScanF12 = 134;

void keyboard_power_on();
void keyboard_push(uint8_t code);
void keyboard_push_special(uint8_t scan);  // 0, then scan
bool keyboard_waiting();
uint8_t keyboard_take();  // only when keyboard_waiting()

// The program is reading a line of text from the keyboard: a host without a
// keyboard of its own (a touch screen) offers one meanwhile.
void keyboard_set_line_reading(bool reading);
bool keyboard_line_reading();

}  // namespace platform
