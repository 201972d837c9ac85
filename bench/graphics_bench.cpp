// The device's hot paths: clearing the animation's viewport, and whole
// animation frames with the fronts of a real run or with huge wrapped radii.
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "platform/machine.h"
#include "platform/screen.h"

namespace {

class NullHost final : public platform::Host {
 public:
  const char* name() const override { return "null"; }
  bool open(std::string&) override { return true; }
  void close() override {}
  uint64_t now_ns() override { return 0; }
  void wait_until(uint64_t) override {}
  void present(const platform::Screen&) override {}
  bool next_event(platform::InputEvent&) override { return false; }
  void set_pointer_visible(bool) override {}
  void tone(unsigned) override {}
};

// The animation's viewport: (24,124)–(616,456), 593 × 333 pixels.
constexpr int kLeft = 24, kTop = 124, kRight = 616, kBottom = 456;
constexpr int kAxis = 170, kSource = 300;

void start() {
  static bool started = false;
  if (started) return;
  platform::power_on(std::make_unique<NullHost>());
  int driver = GRAPHICS_DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  platform::console_detach();  // the report goes to the terminal, not the screen
  started = true;
}

void BM_ClearViewportBar(benchmark::State& state) {
  start();
  setviewport(kLeft, kTop, kRight, kBottom, 1);
  setfillstyle(FILL_SOLID, 0);
  for (auto _ : state) {
    bar(0, 0, kRight - kLeft, kBottom - kTop);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * (kRight - kLeft + 1) * (kBottom - kTop + 1));
}
BENCHMARK(BM_ClearViewportBar);

void BM_ClearViewportMemset(benchmark::State& state) {
  static std::array<uint8_t, platform::kScreenWidth * platform::kScreenHeight> pixels{};
  // The library's memset, as the device calls it, not one the compiler inlines.
  void* (*volatile fill)(void*, int, size_t) = std::memset;
  for (auto _ : state) {
    for (int y = kTop; y <= kBottom; ++y)
      fill(&pixels[static_cast<size_t>(y * platform::kScreenWidth + kLeft)], 0, kRight - kLeft + 1);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * (kRight - kLeft + 1) * (kBottom - kTop + 1));
}
BENCHMARK(BM_ClearViewportMemset);

// One frame as the animation draws it: clear, the source, every front newest
// first.
void frame(const std::vector<int>& radii) {
  bar(0, 0, kRight - kLeft, kBottom - kTop);
  putpixel(kSource, kAxis, 6);
  for (auto r = radii.rbegin(); r != radii.rend(); ++r) circle(kSource, kAxis, *r);
}

void run_frames(benchmark::State& state, const std::vector<int>& radii) {
  start();
  setviewport(kLeft, kTop, kRight, kBottom, 1);
  setfillstyle(FILL_SOLID, 0);
  setcolor(8);
  for (auto _ : state) {
    frame(radii);
    benchmark::ClobberMemory();
  }
}

// A still source, propagation 2 pixels a frame, an emission every 4 frames: at
// the end of interval n, front k (oldest first) has radius (n − k + 1) · 8.
void BM_FrameRealRun(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  std::vector<int> radii;
  for (int k = 1; k <= n; ++k) radii.push_back((n - k + 1) * 8);
  run_frames(state, radii);
}
BENCHMARK(BM_FrameRealRun)->Arg(0)->Arg(1)->Arg(50)->Arg(99)->Arg(500);

// Radii that have grown up to the 16-bit limit: all far outside the viewport.
void BM_FrameWrappedRadii(benchmark::State& state) {
  std::vector<int> radii;
  for (int k = 1; k <= 500; ++k) radii.push_back(32767 - (k - 1) * 8);
  run_frames(state, radii);
}
BENCHMARK(BM_FrameWrappedRadii);

}  // namespace

BENCHMARK_MAIN();
