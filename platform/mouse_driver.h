// The emulated mouse driver, reached through one register-level entry point as
// the driver's software interrupt was. It keeps the pointer position within its
// limits, the button status word, press and release counts cleared on read and
// the pointer's visibility counter.
#pragma once

#include <cstdint>

namespace platform {

struct MouseRegisters {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, ds = 0, es = 0;
};

void mouse_interrupt(MouseRegisters& regs);

constexpr int kButtonLeft = 0;
constexpr int kButtonRight = 1;
constexpr int kButtonMiddle = 2;

// Host side: one input event at a time.
void mouse_driver_power_on();
void mouse_driver_move(int x, int y);  // screen pixels, clamped to the limits
void mouse_driver_button(int button, bool down);
bool mouse_driver_pointer_visible();  // the visibility counter is 0
int mouse_driver_x();
int mouse_driver_y();

}  // namespace platform
