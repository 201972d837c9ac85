// The animation's cost: one frame (clear, source, fronts) against the number of
// fronts, with the radii of a real run and with wrapped radii near 32767. A whole
// run is measured by whole_run_bench.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "app/animazione.h"
#include "app/stato.h"
#include "bench/support/bench_machine.h"

namespace {

// The state of a moving run (velox_s 3, velox_o 2, tempo 1) when its front n is
// emitted.
void real_run_fronts(int16_t n) {
  emitted_fronts({3, 0, 1, 2}, 25, n, false);
}

void frame(benchmark::State& state, void (*fronts)(int16_t)) {
  start_bench_machine();
  fronts(static_cast<int16_t>(state.range(0)));
  animation_viewport();
  for (auto _ : state) disegna_scena();
  state.counters["fronts"] = static_cast<double>(no);
}

void BM_FrameRealRadii(benchmark::State& state) {
  frame(state, real_run_fronts);
}
void BM_FrameWrappedRadii(benchmark::State& state) {
  frame(state, wrapped_fronts);
}

BENCHMARK(BM_FrameRealRadii)->Arg(1)->Arg(50)->Arg(99)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWrappedRadii)->Arg(1)->Arg(50)->Arg(99)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
