// A small program on the browser host before the real one: the device draws,
// the left button paints under the pointer, the right button clears, and every
// key's code is written by the console. Escape ends it.
#include <iostream>

#include "mouse/mouse.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/web_host.h"

namespace {

void probe() {
  int driver = GRAPHICS_DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  if (graphresult() != GRAPHICS_OK) {
    std::cout << grapherrormsg(graphresult()) << '\n';
    return;
  }
  setcolor(15);
  rectangle(0, 0, 639, 479);
  setfillstyle(FILL_SOLID, 9);
  bar(20, 20, 619, 60);
  setcolor(12);
  outtextxy(28, 36, "web probe: paint with the left button, clear with the right");
  mousereset();
  mostramouse();
  for (;;) {
    int16_t x = 0, y = 0;
    coordmouse(x, y);
    if (mousespremuto()) {
      nascondimouse();
      setfillstyle(FILL_SOLID, 14);
      bar(x - 2, y - 2, x + 2, y + 2);
      mostramouse();
    }
    if (mousedpremuto()) {
      nascondimouse();
      setfillstyle(FILL_SOLID, 0);
      bar(1, 61, 638, 478);
      mostramouse();
    }
    if (kbhit()) {
      const int code = getch();
      if (code == 27) break;
      gotoxy(5, 6);
      std::cout << "key " << code << "    ";
    }
  }
  closegraph();
}

}  // namespace

int main() {
  platform::power_on(platform::make_web_host());
  probe();
  return 0;
}
