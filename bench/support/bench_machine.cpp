#include "bench/support/bench_machine.h"

#include <memory>

#include "app/animazione.h"
#include "app/fatti.h"
#include "app/stato.h"
#include "graph/colori.h"
#include "mouse/mouse.h"
#include "platform/api/console.h"
#include "platform/api/graphics.h"
#include "platform/device/console.h"
#include "platform/device/coprocessor.h"
#include "platform/hosts/headless/headless_host.h"
#include "platform/machine/clock.h"
#include "platform/machine/power.h"

void start_bench_machine(double speed, bool console) {
  start_bench_machine_on(std::make_unique<platform::HeadlessHost>(), speed, console);
}

void start_bench_machine_on(std::unique_ptr<platform::Host> host, double speed, bool console) {
  platform::power_on(std::move(host), speed, fatti.pixels_per_refresh);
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

void emitted_fronts(const RunValues& values, int16_t start_x, int16_t n, bool interval_after_last) {
  velox_s = values.velox_s;
  accel_s = values.accel_s;
  tempo = values.tempo;
  velox_o = values.velox_o;
  sx = start_x;
  no = 0;
  float ac = 0;
  for (int16_t wave = 1; wave <= n; ++wave) {
    ++no;
    o[no] = {sx, 0};
    if (wave == n && !interval_after_last) break;
    for (float kt = 0; kt <= tempo; kt = platform::step_tenth(kt)) {
      ac = platform::step_tenth(ac);
      sx = platform::multiply_add_to_int16(sx, accel_s, ac, velox_s);
      cresci_fronti();
    }
  }
}

void still_run_fronts(int16_t n) {
  emitted_fronts({0, 0, 0.3f, 2}, 300, n, true);
}
