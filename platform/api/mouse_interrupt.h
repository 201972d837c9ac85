// The program's way to the mouse driver: its software interrupt, one
// register-level entry point. Asking for the pointer or the buttons is a poll
// point of the machine.
#pragma once

#include "platform/device/mouse_driver.h"

namespace platform {

void mouse_interrupt(MouseRegisters& regs);

}  // namespace platform
