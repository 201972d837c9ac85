// The animation's cost: one frame (clear, source, fronts) against the number of
// fronts, with the radii of a real run and with wrapped radii near 32767, and a
// whole run of 500 waves on the headless machine with drawing costing nothing.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "app/animazione.h"
#include "app/extended_arithmetic.h"
#include "app/stato.h"
#include "mouse/mouse.h"
#include "platform/graphics.h"
#include "platform/headless_host.h"
#include "platform/machine.h"
#include "platform/timer.h"

namespace {

// Graphics started: std::cout now writes on the emulated screen until closegraph.
void start_machine() {
  platform::power_on(std::make_unique<platform::HeadlessHost>());
  platform::set_speed(0);
  int driver = GRAPHICS_DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  mousereset();
  mostramouse();
}

// The state of a moving run (velox_s 3, velox_o 2, tempo 1) when its front n is
// emitted, computed as the run computes it.
void real_run_fronts(int16_t n) {
  velox_s = 3;
  accel_s = 0;
  tempo = 1;
  velox_o = 2;
  sx = 25;
  no = 0;
  float ac = 0;
  for (int16_t wave = 1; wave <= n; ++wave) {
    ++no;
    o[no] = {sx, 0};
    if (wave == n) break;
    for (float kt = 0; kt <= tempo; kt = extended::step_tenth(kt)) {
      ac = extended::step_tenth(ac);
      sx = extended::move_to_int16(sx, accel_s, ac, velox_s);
      cresci_fronti();
    }
  }
}

// Fronts centred in the viewport whose radii have wrapped to just below 32767.
void wrapped_fronts(int16_t n) {
  sx = 300;
  no = n;
  for (int16_t k = 1; k <= n; ++k) o[k] = {300, static_cast<int16_t>(32767 - k % 50)};
}

void frame(benchmark::State& state, void (*fronts)(int16_t)) {
  start_machine();
  fronts(static_cast<int16_t>(state.range(0)));
  setviewport(24, 124, 616, 456, 1);
  setfillstyle(FILL_SOLID, 0);
  setcolor(8);
  for (auto _ : state) disegna_scena();
  state.counters["fronts"] = static_cast<double>(no);
  closegraph();  // gives std::cout back to the report
}

void BM_FrameRealRadii(benchmark::State& state) {
  frame(state, real_run_fronts);
}
void BM_FrameWrappedRadii(benchmark::State& state) {
  frame(state, wrapped_fronts);
}

BENCHMARK(BM_FrameRealRadii)->Arg(1)->Arg(50)->Arg(99)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWrappedRadii)->Arg(1)->Arg(50)->Arg(99)->Arg(500)->Unit(benchmark::kMicrosecond);

// 500 emissions of ten frames each, until the run ends by itself.
void BM_WholeRun(benchmark::State& state) {
  start_machine();
  for (auto _ : state) {
    velox_s = 3;
    accel_s = 0;
    tempo = 1;
    velox_o = 2;
    disegna_onda();
  }
  state.counters["waves"] = no;
  closegraph();
}

BENCHMARK(BM_WholeRun)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
