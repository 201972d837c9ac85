#include "platform/api/mouse_interrupt.h"

#include "platform/machine/poll.h"

namespace platform {

void mouse_interrupt(MouseRegisters& regs) {
  if (mouse_function_reads_input(regs.ax)) poll_point();
  mouse_driver_call(regs);
}

}  // namespace platform
