#include "bench/support/bench_machine.h"

#include <memory>

#include "app/stato.h"
#include "graph/colori.h"
#include "mouse/mouse.h"
#include "platform/api/console.h"
#include "platform/api/graphics.h"
#include "platform/device/console.h"
#include "platform/hosts/headless/headless_host.h"
#include "platform/machine/clock.h"
#include "platform/machine/power.h"

void start_bench_machine(double speed, bool console) {
  platform::power_on(std::make_unique<platform::HeadlessHost>());
  platform::set_speed(speed);
  int driver = GRAPHICS_DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  if (!console) platform::console_detach();
  mousereset();
  mostramouse();
}

void animation_viewport() {
  setviewport(kViewLeft, kViewTop, kViewRight, kViewBottom, 1);
  setfillstyle(FILL_SOLID, kBlack);
  setcolor(kGreen);
}

void wrapped_fronts(int16_t n) {
  sx = 300;
  no = n;
  for (int16_t k = 1; k <= n; ++k) o[k] = {300, static_cast<int16_t>(32767 - k % 50)};
}
