// The device against the limits it cannot beat, side by side in one binary:
// the viewport clear through bar against memset of the same bytes; 500 fronts
// whose radii wrapped near 32767 (none reaching the viewport) against the empty
// frame, a cost per front; and a present's conversion of the whole screen at
// scales 1, 2 and 3, by each path this build and processor have, against a
// plain write of the same output bytes; beside scale 1 the bytes alone that
// every conversion moves, by 32-, 16- and 8-byte loads and stores, and the
// blit an SDL program would use for the same pixels.
#include <benchmark/benchmark.h>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#if SORGENTI_BENCH_SDL
#include <SDL.h>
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

// The screen's indices as the animation leaves them, in one block.
std::vector<uint8_t> animation_indices() {
  draw_animation_screen();
  std::vector<uint8_t> indices(kScreenBytes);
  for (int y = 0; y < platform::kScreenHeight; ++y)
    std::memcpy(&indices[static_cast<size_t>(y) * platform::kScreenWidth],
                platform::screen().row(y), platform::kScreenWidth);
  return indices;
}

void BM_PresentBytesAlone(benchmark::State& state) {
#if defined(__x86_64__) || defined(__i386__)
  if (!__builtin_cpu_supports("avx2")) {
    state.SkipWithError("no AVX2 here");
    return;
  }
  const std::vector<uint8_t> indices = animation_indices();
  std::vector<uint8_t> kept(kScreenBytes);
  std::vector<uint32_t> picture(output_words(1));
  for (auto _ : state) {
    move_bytes(indices.data(), kept.data(), picture.data());
    benchmark::ClobberMemory();
  }
#else
  state.SkipWithError("x86 only");
#endif
}

// The same by 16-byte loads and stores, the width of the SSSE3 path.
#if defined(__x86_64__) || defined(__i386__)
void move_bytes_by_sixteen(const uint8_t* indices, uint8_t* kept, uint32_t* out) {
  const __m128i word = _mm_set1_epi32(static_cast<int>(0xff000000u));
  auto* o = reinterpret_cast<__m128i*>(out);
  for (size_t i = 0; i < kScreenBytes; i += 16, o += 4) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(indices + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(kept + i), v);
    for (int j = 0; j < 4; ++j) _mm_storeu_si128(o + j, word);
  }
}
#endif

void BM_PresentBytesAlone16(benchmark::State& state) {
#if defined(__x86_64__) || defined(__i386__)
  const std::vector<uint8_t> indices = animation_indices();
  std::vector<uint8_t> kept(kScreenBytes);
  std::vector<uint32_t> picture(output_words(1));
  for (auto _ : state) {
    move_bytes_by_sixteen(indices.data(), kept.data(), picture.data());
    benchmark::ClobberMemory();
  }
#else
  state.SkipWithError("x86 only");
#endif
}

// The same bytes by 8-byte loads and stores: the floor under the portable
// row. Every value passes through a general register on its way to memory,
// so that the compiler cannot join two stores into one of 16 bytes (it did,
// with the values only passing through one before the stores).
void move_bytes_by_eight(const uint8_t* indices, uint8_t* kept, uint32_t* out) {
  uint64_t two = 0xff000000ff000000ull;
  for (size_t i = 0; i < kScreenBytes; i += 8, out += 8) {
    uint64_t v;
    std::memcpy(&v, indices + i, sizeof v);
    asm volatile("" : "+r"(v));
    std::memcpy(kept + i, &v, sizeof v);
    for (size_t j = 0; j < 8; j += 2) {
      asm volatile("" : "+r"(two));
      std::memcpy(out + j, &two, sizeof two);
    }
  }
}

void BM_PresentBytesAlonePortable(benchmark::State& state) {
  const std::vector<uint8_t> indices = animation_indices();
  std::vector<uint8_t> kept(kScreenBytes);
  std::vector<uint32_t> picture(output_words(1));
  for (auto _ : state) {
    move_bytes_by_eight(indices.data(), kept.data(), picture.data());
    benchmark::ClobberMemory();
  }
}

#if SORGENTI_BENCH_SDL
// What an SDL program would use for the present: the screen as an 8-bit
// indexed surface with the palette, blitted into a 32-bit ARGB8888 surface.
void BM_PresentSdlBlit(benchmark::State& state) {
  const std::vector<uint8_t> indices = animation_indices();
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormat(
      0, platform::kScreenWidth, platform::kScreenHeight, 8, SDL_PIXELFORMAT_INDEX8);
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(
      0, platform::kScreenWidth, platform::kScreenHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  if (source == nullptr || target == nullptr) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  const auto palette = platform::screen().palette_rgb8();
  SDL_Color colours[platform::kColours];
  for (size_t i = 0; i < platform::kColours; ++i)
    colours[i] = SDL_Color{palette[i].r, palette[i].g, palette[i].b, 255};
  SDL_SetPaletteColors(source->format->palette, colours, 0, static_cast<int>(platform::kColours));
  for (int y = 0; y < platform::kScreenHeight; ++y)
    std::memcpy(static_cast<uint8_t*>(source->pixels) + static_cast<size_t>(y * source->pitch),
                &indices[static_cast<size_t>(y) * platform::kScreenWidth], platform::kScreenWidth);
  for (auto _ : state) {
    SDL_BlitSurface(source, nullptr, target, nullptr);
    benchmark::ClobberMemory();
  }
  SDL_FreeSurface(source);
  SDL_FreeSurface(target);
}
#endif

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
    if (scale == 1) {
      benchmark::RegisterBenchmark("BM_PresentBytesAlone", BM_PresentBytesAlone)
          ->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark("BM_PresentBytesAlone16", BM_PresentBytesAlone16)
          ->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark("BM_PresentBytesAlonePortable", BM_PresentBytesAlonePortable)
          ->Unit(benchmark::kMicrosecond);
#if SORGENTI_BENCH_SDL
      benchmark::RegisterBenchmark("BM_PresentSdlBlit", BM_PresentSdlBlit)
          ->Unit(benchmark::kMicrosecond);
#endif
    }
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
