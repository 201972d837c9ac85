// A whole run of the animation on the headless machine: a still source, the
// propagation speed 2 and the interval 1 (ten frames), until the run ends by
// itself after 500 fronts, 5,000 frames. Timed at speed 0, where drawing costs
// no emulated time; the emulated time it stands for is that of the same run at
// speed 1, the machine's own pace, whose headless clock costs nothing to wait
// for. The ratio says how many times faster than the emulated PC the run goes.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdint>

#include "app/animazione.h"
#include "app/stato.h"
#include "bench/support/bench_machine.h"
#include "platform/device/coprocessor.h"
#include "platform/machine/clock.h"

namespace {

void one_run() {
  velox_s = 0;
  accel_s = 0;
  tempo = 1;
  velox_o = 2;
  disegna_onda();
}

int frames_per_interval() {
  int n = 0;
  for (float kt = 0; kt <= 1.0f; kt = platform::step_tenth(kt)) ++n;
  return n;
}

// Emulated nanoseconds of one run at the machine's own pace.
double emulated_ns_of_a_run() {
  start_bench_machine(1);
  const uint64_t before = platform::emulated_ns();
  one_run();
  return static_cast<double>(platform::emulated_ns() - before);
}

void BM_WholeRun(benchmark::State& state) {
  const double emulated = emulated_ns_of_a_run();
  start_bench_machine(0);
  double wall = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    one_run();
    wall += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
  }
  wall /= static_cast<double>(state.iterations());
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["waves"] = no;
  state.counters["frames"] = no * frames_per_interval();
  state.counters["emulated_s"] = emulated / 1e9;
  state.counters["emulated_us"] = std::floor(emulated / 1e3);
  state.counters["wall_ms"] = wall / 1e6;
  state.counters["emulated_per_wall"] = emulated / wall;
  state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

BENCHMARK(BM_WholeRun)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
