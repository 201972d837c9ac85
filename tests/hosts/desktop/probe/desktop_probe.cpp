// A small program for the real-window tests: it starts the graphics device,
// shows the pointer and then reports on standard output, one line each, every
// change of the mouse buttons (with the pointer's position) and every key code
// that getch returns. Keys steer it: "h" hides the pointer one step, "v" shows
// it one step, "s" starts a 1000 Hz tone, "n" stops it, "t" watches the buttons
// alone until five presses have been seen, "q" ends it. Only the device, the console
// and the mouse are used.
#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "app/fatti.h"
#include "app/parole.h"
#include "mouse/mouse.h"
#include "platform/api/console.h"
#include "platform/api/graphics.h"
#include "platform/machine/boot.h"

namespace {

// Lines go out at once: the test reads them while the probe runs.
__attribute__((format(printf, 1, 2))) void report(const char* format, ...) {
  va_list values;
  va_start(values, format);
  std::vprintf(format, values);
  va_end(values);
  std::fflush(stdout);
}

// Status word of the three buttons, as the driver has it at this poll.
int16_t buttons() {
  int16_t status = 0, count = 0;
  mouseottinfoppremuto(status, count, 0);
  return status;
}

// Reports a change of the buttons, and where the pointer is when asked to (a
// poll of its own); true when they went down.
bool watch_buttons(int16_t& last, bool with_position) {
  const int16_t now = buttons();
  if (now == last) return false;
  if (with_position) {
    int16_t x = 0, y = 0;
    coordmouse(x, y);
    report("buttons %d at %d %d\n", now, x, y);
  } else {
    report("buttons %d\n", now);
  }
  const bool pressed = last == 0 && now != 0;
  last = now;
  return pressed;
}

void probe() {
  int driver = GRAPHICS_DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  if (graphresult() != GRAPHICS_OK) {
    report("no graphics\n");
    return;
  }
  // Something to look at: a frame and a filled square in the corner.
  setcolor(15);
  rectangle(0, 0, 639, 479);
  setfillstyle(FILL_SOLID, 4);
  bar(10, 10, 49, 49);
  mousereset();
  mostramouse();
  report("ready\n");

  int16_t last = 0;
  for (;;) {
    watch_buttons(last, true);
    if (kbhit() == 0) continue;
    const int key = getch();
    report("key %d\n", key);
    if (key == 'h') nascondimouse();
    if (key == 'v') mostramouse();
    if (key == 's') sound(1000);
    if (key == 'n') nosound();
    // Every poll a look at the buttons, so none of their events goes by
    // unreported, however close together they come.
    if (key == 't') {
      for (int presses = 0; presses < 5;) presses += watch_buttons(last, false) ? 1 : 0;
    }
    if (key == 'q') break;
  }
  closegraph();
}

}  // namespace

int main() {
  return platform::boot(probe, parole, fatti);
}
