#include "platform/api/mouse_interrupt.h"

#include "platform/machine/input.h"
#include "platform/machine/poll.h"

namespace platform {

void mouse_interrupt(MouseRegisters& regs) {
  const bool reports_pointer = mouse_call_reports_pointer(regs);
  if (mouse_function_reads_input(regs.ax)) poll_point();
  mouse_driver_call(regs);
  // The input log keeps the move the program has now seen.
  if (reports_pointer) input_seen();
}

}  // namespace platform
