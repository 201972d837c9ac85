// The device against the limits it cannot beat, side by side in one binary:
// the viewport clear through bar against memset of the same bytes; 500 fronts
// whose radii wrapped near 32767 (none reaching the viewport) against the empty
// frame, a cost per front; and a present's conversion of the whole screen at
// scales 1, 2 and 3, by each path this build and processor have, against a
// plain write of the same output bytes, and beside scale 1 the bytes alone that
// every conversion moves.
#include <benchmark/benchmark.h>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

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

// Presents: the whole screen as the animation leaves it, converted at a scale
// by one path, against a plain write of the same output bytes.
size_t output_words(int scale) {
  return size_t{platform::kScreenWidth} * platform::kScreenHeight * static_cast<size_t>(scale) *
         static_cast<size_t>(scale);
}

// The screen as the animation leaves it at 99 fronts, the viewport given back
// to the whole screen.
void draw_animation_screen() {
  start_bench_machine();
  animation_viewport();
  still_run_fronts(99);
  disegna_scena();
  setviewport(0, 0, 639, 479, 1);
}

void BM_Present(benchmark::State& state) {
  draw_animation_screen();
  const int scale = static_cast<int>(state.range(0));
  const auto path = static_cast<platform::ConvertPath>(state.range(1));
  platform::PresentConverter converter;
  if (!converter.set_path(path)) {
    state.SkipWithError("path not available here");
    return;
  }
  std::vector<uint32_t> picture(output_words(scale));
  const size_t pitch = size_t{platform::kScreenWidth} * static_cast<size_t>(scale);
  for (auto _ : state) {
    converter.invalidate();
    converter.convert(platform::screen(), picture.data(), pitch, scale);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(picture.size() * sizeof(uint32_t)));
}

void BM_PresentWrite(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  std::vector<uint32_t> picture(output_words(scale));
  // The library's memset, not one the compiler inlines.
  void* (*volatile fill)(void*, int, size_t) = std::memset;
  for (auto _ : state) {
    fill(picture.data(), 0, picture.size() * sizeof(uint32_t));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(picture.size() * sizeof(uint32_t)));
}

// What any scale-1 conversion moves, whatever it computes: the screen's indices
// read and stored into the kept copy, and one word stored for every pixel, by
// 32-byte loads and stores: the floor under every path's row.
#if defined(__x86_64__) || defined(__i386__)
[[gnu::target("avx2")]] void move_bytes(const uint8_t* indices, uint8_t* kept, uint32_t* out) {
  const __m256i word = _mm256_set1_epi32(static_cast<int>(0xff000000u));
  auto* o = reinterpret_cast<__m256i*>(out);
  for (size_t i = 0; i < kScreenBytes; i += 32, o += 4) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(indices + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(kept + i), v);
    for (int j = 0; j < 4; ++j) _mm256_storeu_si256(o + j, word);
  }
}
#endif

void BM_PresentBytesAlone(benchmark::State& state) {
#if defined(__x86_64__) || defined(__i386__)
  if (!__builtin_cpu_supports("avx2")) {
    state.SkipWithError("no AVX2 here");
    return;
  }
  draw_animation_screen();
  std::vector<uint8_t> indices(kScreenBytes), kept(kScreenBytes);
  for (int y = 0; y < platform::kScreenHeight; ++y)
    std::memcpy(&indices[static_cast<size_t>(y) * platform::kScreenWidth],
                platform::screen().row(y), platform::kScreenWidth);
  std::vector<uint32_t> picture(output_words(1));
  for (auto _ : state) {
    move_bytes(indices.data(), kept.data(), picture.data());
    benchmark::ClobberMemory();
  }
#else
  state.SkipWithError("x86 only");
#endif
}

// Each pair measured one after the other, so that a noisy moment of the
// machine falls on both alike.
BENCHMARK(BM_ClearBar);
BENCHMARK(BM_ClearMemset);
BENCHMARK(BM_EmptyFrame);
BENCHMARK(BM_CulledFrame);
// Each scale's write measured beside its conversions, every path this build
// and processor have.
void register_presents() {
  for (int scale : {1, 2, 3}) {
    benchmark::RegisterBenchmark("BM_PresentWrite", BM_PresentWrite)
        ->Arg(scale)
        ->Unit(benchmark::kMicrosecond);
    if (scale == 1)
      benchmark::RegisterBenchmark("BM_PresentBytesAlone", BM_PresentBytesAlone)
          ->Unit(benchmark::kMicrosecond);
    for (platform::ConvertPath path : platform::PresentConverter::available_paths())
      benchmark::RegisterBenchmark("BM_Present", BM_Present)
          ->Args({scale, static_cast<int64_t>(path)})
          ->Unit(benchmark::kMicrosecond);
  }
}

}  // namespace

int main(int argc, char** argv) {
  register_presents();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
