// The device's start-up and shutdown: the machine's screen opened and closed
// around it, the console attached to it while graphics run.
#include <string>

#include "platform/api/console.h"
#include "platform/api/graphics.h"
#include "platform/device/console.h"
#include "platform/machine/power.h"

void initgraph(int* driver, int* mode, const char* /*path: the device needs no driver files*/) {
  if (driver != nullptr && *driver == GRAPHICS_DETECT) {
    *driver = GRAPHICS_VGA;
    if (mode != nullptr) *mode = GRAPHICS_VGA_HIGH;
  }
  // Started already: the screen stays open, the device starts afresh.
  if (!platform::graphics_started()) {
    std::string error;
    if (!platform::open_screen(error)) {
      platform::graphics_fail(GRAPHICS_NO_HOST, error);
      return;
    }
  }
  platform::graphics_start();
  platform::console_attach();
}

int graphresult() {
  return platform::graphics_take_result();
}

const char* grapherrormsg(int code) {
  return platform::graphics_error_text(code);
}

void closegraph() {
  if (!platform::graphics_started()) return;
  platform::console_detach();
  nosound();
  platform::close_screen();
  platform::graphics_stop();
}
