// The emulated mouse driver: the functions of its register-level entry point
// as the driver's software interrupt offered them. It keeps the pointer
// position within its limits, the button status word, press and release counts
// cleared on read and the pointer's visibility counter.
#pragma once

#include <cstdint>

namespace platform {

struct MouseRegisters {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, ds = 0, es = 0;
};

// Carries out the function in ax on the driver's state as it is now.
void mouse_driver_call(MouseRegisters& regs);
// The functions that report the pointer or the buttons (3, 5 and 6): where the
// program's entry point lets the machine poll first.
constexpr bool mouse_function_reads_input(uint16_t function) {
  return function == 0x03 || function == 0x05 || function == 0x06;
}

// The calls that hand the program where the pointer is now: function 3, and
// 5 and 6 for a button the driver does not have. To be asked before the call,
// which changes bx.
constexpr bool mouse_call_reports_pointer(const MouseRegisters& regs) {
  return regs.ax == 0x03 || ((regs.ax == 0x05 || regs.ax == 0x06) && regs.bx >= 3);
}

constexpr int kButtonLeft = 0;
constexpr int kButtonRight = 1;
constexpr int kButtonMiddle = 2;

// The machine side: one input event at a time.
void mouse_driver_power_on();
void mouse_driver_move(int x, int y);  // screen pixels, clamped to the limits
void mouse_driver_button(int button, bool down);
bool mouse_driver_pointer_visible();  // the visibility counter is 0
int mouse_driver_x();
int mouse_driver_y();

}  // namespace platform
