// The cost of the mouse routines on a headless machine: a poll (the machine's
// clock, presents and input move on) and a plain driver call without one.
#include <benchmark/benchmark.h>

#include "bench/support/bench_machine.h"
#include "mouse/mouse.h"
#include "platform/api/graphics.h"
#include "platform/device/mouse_driver.h"
#include "platform/machine/power.h"

namespace {

// The main loop's idle pass: one press test, nothing drawn, no input.
void BM_MousePollIdle(benchmark::State& state) {
  start_bench_machine(1);
  for (auto _ : state) benchmark::DoNotOptimize(mousespremuto());
  closegraph();
}
BENCHMARK(BM_MousePollIdle);

// A poll after each pixel drawn: the clock is charged and a frame may be shown.
void BM_MousePollAfterDrawing(benchmark::State& state) {
  start_bench_machine(1);
  int x = 0;
  for (auto _ : state) {
    putpixel(x, 10, 12);
    x = (x + 1) % 640;
    benchmark::DoNotOptimize(getmouse(0, 0, 100, 100));
  }
  closegraph();
}
BENCHMARK(BM_MousePollAfterDrawing);

// A driver function that does not poll.
void BM_MouseShowHide(benchmark::State& state) {
  start_bench_machine(1);
  for (auto _ : state) {
    nascondimouse();
    mostramouse();
  }
  closegraph();
}
BENCHMARK(BM_MouseShowHide);

}  // namespace

BENCHMARK_MAIN();
