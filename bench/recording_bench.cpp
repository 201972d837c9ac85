// The cost of what the headless host does for a script: showing a frame,
// adding it to a recording, and writing a screenshot.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/bench_machine.h"
#include "platform/api/graphics.h"
#include "platform/device/screen.h"
#include "platform/hosts/headless/headless_host.h"
#include "platform/hosts/shared/gif_recorder.h"
#include "platform/hosts/shared/png_writer.h"
#include "platform/machine/clock.h"

namespace {

using platform::kRefreshNs;
constexpr size_t kPixels = static_cast<size_t>(platform::kScreenWidth) * platform::kScreenHeight;

// A frame of the animation: the viewport cleared and a few dozen fronts drawn.
void draw_frame(int n) {
  setfillstyle(FILL_SOLID, 0);
  bar(24, 124, 616, 456);
  setcolor(8);
  for (int r = n % 12; r < 400; r += 12) circle(300, 290, r);
}

// One present into the frame last shown.
void BM_HeadlessPresent(benchmark::State& state) {
  platform::HeadlessHost host;
  draw_frame(0);
  for (auto _ : state) host.present(platform::screen());
}
BENCHMARK(BM_HeadlessPresent);

// One animation frame added to a GIF: the changed rectangle found and encoded.
void BM_RecordAnimationFrame(benchmark::State& state) {
  start_bench_machine(1, true);
  std::vector<std::vector<uint8_t>> frames;
  for (int n = 0; n < 12; ++n) {
    draw_frame(n);
    std::vector<uint8_t> pixels(kPixels);
    for (int y = 0; y < platform::kScreenHeight; ++y) {
      const uint8_t* row = platform::screen().row(y);
      std::copy(row, row + platform::kScreenWidth,
                pixels.begin() + static_cast<std::ptrdiff_t>(y) * platform::kScreenWidth);
    }
    frames.push_back(std::move(pixels));
  }
  const auto palette = platform::screen().palette_rgb8();
  platform::GifRecorder recorder;
  std::string error;
  const std::string path = "/tmp/recording_bench.gif";
  recorder.start(path, frames[0].data(), palette, 0, error);
  uint64_t at = 0;
  size_t n = 0;
  for (auto _ : state) {
    at += 2 * kRefreshNs;  // held long enough to be written
    recorder.add_frame(frames[++n % frames.size()].data(), palette, at);
  }
  recorder.stop(at + kRefreshNs, error);
  closegraph();
}
BENCHMARK(BM_RecordAnimationFrame);

// A screenshot of the animation's screen.
void BM_WritePng(benchmark::State& state) {
  draw_frame(0);
  std::string error;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        platform::write_screen_png("/tmp/recording_bench.png", platform::screen(), error));
  }
}
BENCHMARK(BM_WritePng);

}  // namespace

BENCHMARK_MAIN();
