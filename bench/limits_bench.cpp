// The device against the limits it cannot beat, side by side in one binary:
// the viewport clear through bar against memset of the same bytes; 500 fronts
// whose radii wrapped near 32767 (none reaching the viewport) against the empty
// frame; and a present's palette conversion against memcpy of the screen's
// 640 × 480 bytes, for a whole screen, for an animation frame and for a screen
// that did not change.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "app/animazione.h"
#include "app/stato.h"
#include "bench/support/bench_machine.h"
#include "platform/api/graphics.h"
#include "platform/device/screen.h"
#include "platform/hosts/shared/present_converter.h"

namespace {

constexpr int kLeft = kViewLeft, kTop = kViewTop, kRight = kViewRight, kBottom = kViewBottom;
constexpr size_t kScreenBytes = size_t{platform::kScreenWidth} * platform::kScreenHeight;

void BM_ClearBar(benchmark::State& state) {
  start_bench_machine();
  animation_viewport();
  for (auto _ : state) {
    bar(0, 0, kRight - kLeft, kBottom - kTop);
    benchmark::ClobberMemory();
  }
}

void BM_ClearMemset(benchmark::State& state) {
  static std::array<uint8_t, kScreenBytes> pixels{};
  // The library's memset, as the device calls it, not one the compiler inlines.
  void* (*volatile fill)(void*, int, size_t) = std::memset;
  for (auto _ : state) {
    for (int y = kTop; y <= kBottom; ++y)
      fill(&pixels[static_cast<size_t>(y * platform::kScreenWidth + kLeft)], 0, kRight - kLeft + 1);
    benchmark::ClobberMemory();
  }
}

// The frame of the animation itself: clear, source, fronts newest first.
void frame_of(benchmark::State& state, int16_t fronts) {
  start_bench_machine();
  animation_viewport();
  wrapped_fronts(fronts);
  const uint64_t before = platform::screen().pixels_written();
  for (auto _ : state) {
    disegna_scena();
    benchmark::ClobberMemory();
  }
  const auto frames = static_cast<double>(state.iterations());
  state.counters["pixels_per_frame"] =
      static_cast<double>(platform::screen().pixels_written() - before) / frames;
}

void BM_EmptyFrame(benchmark::State& state) {
  frame_of(state, 0);
}
void BM_CulledFrame(benchmark::State& state) {
  frame_of(state, 500);
}

// Presents: the screen as the animation leaves it, converted as a host does.
struct PresentBench {
  PresentBench() : picture(kScreenBytes) {
    start_bench_machine();
    platform::screen().mark_all_dirty();
    converter.convert(platform::screen(), picture.data(), platform::kScreenWidth);
    platform::screen().clear_dirty();
  }
  // One present as a host makes it; the rows it converted.
  uint64_t present() {
    const uint64_t before = converter.rows_converted();
    converter.convert(platform::screen(), picture.data(), platform::kScreenWidth);
    platform::screen().clear_dirty();
    benchmark::ClobberMemory();
    return converter.rows_converted() - before;
  }

  platform::PresentConverter converter;
  std::vector<uint32_t> picture;
};

void BM_PresentWholeScreen(benchmark::State& state) {
  PresentBench b;
  for (auto _ : state) {
    b.converter.invalidate();
    b.converter.convert(platform::screen(), b.picture.data(), platform::kScreenWidth);
    benchmark::ClobberMemory();
  }
}

void BM_PresentMemcpy(benchmark::State& state) {
  static std::array<uint8_t, kScreenBytes> from{}, to{};
  void* (*volatile copy)(void*, const void*, size_t) = std::memcpy;
  for (auto _ : state) {
    copy(to.data(), from.data(), kScreenBytes);
    benchmark::ClobberMemory();
  }
}

// Each present follows a frame of 99 growing fronts: every viewport row changed.
void BM_PresentAnimationFrame(benchmark::State& state) {
  PresentBench b;
  animation_viewport();
  sx = 300;
  no = 99;
  int16_t grow = 0;
  uint64_t rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    grow = static_cast<int16_t>((grow + 2) % 8);
    for (int16_t k = 1; k <= no; ++k) o[k] = {300, static_cast<int16_t>((no - k + 1) * 8 + grow)};
    disegna_scena();
    state.ResumeTiming();
    rows += b.present();
  }
  setviewport(0, 0, 639, 479, 1);
  state.counters["rows_converted"] =
      static_cast<double>(rows) / static_cast<double>(state.iterations());
}

// The same frame drawn again and again: rows are marked, none converted.
void BM_PresentUnchanged(benchmark::State& state) {
  PresentBench b;
  animation_viewport();
  sx = 300;
  no = 99;
  for (int16_t k = 1; k <= no; ++k) o[k] = {300, static_cast<int16_t>((no - k + 1) * 8)};
  disegna_scena();
  b.converter.convert(platform::screen(), b.picture.data(), platform::kScreenWidth);
  uint64_t rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    disegna_scena();
    state.ResumeTiming();
    rows += b.present();
  }
  setviewport(0, 0, 639, 479, 1);
  state.counters["rows_converted"] = static_cast<double>(rows);
}

// Each pair measured one after the other, so that a noisy moment of the
// machine falls on both alike.
BENCHMARK(BM_ClearBar);
BENCHMARK(BM_ClearMemset);
BENCHMARK(BM_EmptyFrame);
BENCHMARK(BM_CulledFrame);
BENCHMARK(BM_PresentWholeScreen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentMemcpy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentAnimationFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentUnchanged)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
