// The speaker and the delay: a square-wave tone through the host (a host
// without audio skips it), and a wait in the machine's time.
#include "platform/console.h"
#include "platform/machine.h"
#include "platform/timer.h"

void delay(unsigned ms) {
  platform::wait_ms(static_cast<uint32_t>(ms));
}

void sound(unsigned hz) {
  if (platform::Host* h = platform::host()) h->tone(hz);
}

void nosound() {
  sound(0);
}
