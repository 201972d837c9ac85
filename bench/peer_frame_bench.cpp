// One animation frame drawn by our device against the same scene drawn by two
// peers in the same binary: clear the viewport, plot the source, stroke the
// fronts newest first. The fronts are those of a still source with the
// propagation speed 2 and the interval 0.3 (four frames, 8 pixels a front), as
// the animation leaves them at the end of the interval of its newest front.
// The first peer is a hand-written midpoint drawer into a plain byte buffer,
// checked to give our pixels. Cairo draws into an image surface without
// antialiasing, with one-pixel strokes centred on pixel centres, once with one
// byte a pixel (A8, the size of our pixels) and once with four (RGB24), given
// only the fronts that can reach the viewport, as its caller would cull them.
//
// Beside the frame, the whole frame as a run makes it on a window: the fronts
// grow, the poll paces and presents the last frame, converting it into a 32-bit
// picture at scale 1, and the frame is drawn. Its peer is the midpoint drawer's
// frame plus a plain write of the bytes a present converts.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "app/animazione.h"
#include "app/stato.h"
#include "bench/support/bench_machine.h"
#include "bench/support/converting_host.h"
#include "bench/support/midpoint_peer.h"
#include "graph/colori.h"
#include "mouse/mouse.h"
#include "platform/api/graphics.h"
#include "platform/device/screen.h"

namespace {

constexpr int kLeft = kViewLeft, kTop = kViewTop;
constexpr int kWidth = kViewRight - kViewLeft + 1, kHeight = kViewBottom - kViewTop + 1;

void BM_OurFrame(benchmark::State& state) {
  start_bench_machine();
  still_run_fronts(static_cast<int16_t>(state.range(0)));
  animation_viewport();
  for (auto _ : state) {
    disegna_scena();
    benchmark::ClobberMemory();
  }
  setviewport(0, 0, 639, 479, 1);
  int lit = 0;
  for (int y = kTop; y < kTop + kHeight; ++y)
    for (int x = kLeft; x < kLeft + kWidth; ++x) lit += platform::screen().pixel(x, y) != 0;
  state.counters["fronts"] = static_cast<double>(no);
  state.counters["outer_radius"] = no > 0 ? o[1].r : 0;
  state.counters["lit"] = lit;
}

// The midpoint peer's frame: the same scene in screen pixels.
void peer_frame(MidpointPeer& peer) {
  peer.clear(kBlack);
  peer.plot(sx + kLeft, cy + kTop, kRed);
  for (int16_t k = no; k >= 1; --k) peer.circle(o[k].x + kLeft, cy + kTop, o[k].r, kGreen);
}

// The viewport pixels where the peer and our device differ.
int differences(const MidpointPeer& peer) {
  int n = 0;
  for (int y = kTop; y < kTop + kHeight; ++y)
    for (int x = kLeft; x < kLeft + kWidth; ++x)
      n += platform::screen().pixel(x, y) != peer.pixel(x, y);
  return n;
}

void BM_PeerFrame(benchmark::State& state) {
  still_run_fronts(static_cast<int16_t>(state.range(0)));
  static MidpointPeer peer(kViewLeft, kViewTop, kViewRight, kViewBottom);
  for (auto _ : state) {
    peer_frame(peer);
    benchmark::DoNotOptimize(peer.pixels());
    benchmark::ClobberMemory();
  }
  // Our device's frame of the same fronts, for the check.
  start_bench_machine();
  animation_viewport();
  disegna_scena();
  const int differ = differences(peer);
  setviewport(0, 0, 639, 479, 1);
  state.counters["differences"] = differ;
  if (differ != 0) state.SkipWithError("the midpoint peer's pixels differ from ours");
}

void cairo_frame(benchmark::State& state, cairo_format_t format) {
  still_run_fronts(static_cast<int16_t>(state.range(0)));
  // The fronts a caller hands to Cairo: those that can reach the viewport.
  const MidpointPeer culling(kViewLeft, kViewTop, kViewRight, kViewBottom);
  std::vector<int16_t> drawn;
  for (int16_t k = no; k >= 1; --k)
    if (culling.reaches(o[k].x + kLeft, cy + kTop, o[k].r)) drawn.push_back(k);
  cairo_surface_t* surface = cairo_image_surface_create(format, 640, 480);
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_line_width(cr, 1.0);
  cairo_rectangle(cr, kLeft, kTop, kWidth, kHeight);
  cairo_clip(cr);
  cairo_translate(cr, kLeft, kTop);
  for (auto _ : state) {
    cairo_set_source_rgba(cr, 0, 0, 0, 0);  // black, and no coverage in A8
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_source_rgb(cr, 0.67, 0, 0);
    cairo_rectangle(cr, sx, cy, 1, 1);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.33, 1, 0.33);
    for (const int16_t k : drawn) {
      cairo_new_sub_path(cr);
      cairo_arc(cr, o[k].x + 0.5, cy + 0.5, o[k].r, 0, 2 * M_PI);
      cairo_stroke(cr);
    }
    cairo_surface_flush(surface);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    benchmark::ClobberMemory();
  }
  if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) state.SkipWithError("cairo failed");
  // Pixels drawn in the viewport, to compare with ours.
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const int bytes = format == CAIRO_FORMAT_A8 ? 1 : 4;
  int lit = 0;
  for (int y = kTop; y < kTop + kHeight; ++y)
    for (int x = kLeft; x < kLeft + kWidth; ++x) {
      const unsigned char* p = data + y * stride + x * bytes;
      bool on = false;
      for (int b = 0; b < bytes; ++b) on = on || p[b] != 0;
      lit += on;
    }
  state.counters["lit"] = lit;
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  state.counters["fronts"] = static_cast<double>(no);
  state.counters["fronts_drawn"] = static_cast<double>(drawn.size());
}

void BM_CairoFrameA8(benchmark::State& state) {
  cairo_frame(state, CAIRO_FORMAT_A8);
}
void BM_CairoFrameRgb24(benchmark::State& state) {
  cairo_frame(state, CAIRO_FORMAT_RGB24);
}

// The whole frame of a run at the machine's own pace on a converting host:
// every poll presents the frame before. After each interval the oldest front
// gives its place to a new one, so the scene keeps its 99 fronts.
void BM_OurWholeFrame(benchmark::State& state) {
  auto host = std::make_unique<ConvertingHost>();
  ConvertingHost& shown = *host;
  start_bench_machine_on(std::move(host), 1);
  still_run_fronts(99);
  animation_viewport();
  disegna_scena();
  const uint64_t presents = shown.presents(), rows = shown.rows_converted();
  int frame = 0;
  for (auto _ : state) {
    if (++frame == 4) {
      frame = 0;
      std::memmove(&o[1], &o[2], sizeof o[0] * static_cast<size_t>(no - 1));
      o[no] = {sx, 0};
    }
    if (mousedpremuto()) break;
    cresci_fronti();
    disegna_scena();
    benchmark::ClobberMemory();
  }
  setviewport(0, 0, 639, 479, 1);
  const auto frames = static_cast<double>(state.iterations());
  state.counters["presents_per_frame"] = static_cast<double>(shown.presents() - presents) / frames;
  state.counters["rows_per_frame"] = static_cast<double>(shown.rows_converted() - rows) / frames;
}

// The bytes a present of an animation frame converts: the viewport's rows.
constexpr size_t kFrameBytes = size_t{kHeight} * platform::kScreenWidth * sizeof(uint32_t);

void BM_PeerWholeFrame(benchmark::State& state) {
  still_run_fronts(99);
  static MidpointPeer peer(kViewLeft, kViewTop, kViewRight, kViewBottom);
  static std::vector<uint32_t> picture(size_t{platform::kScreenWidth} * platform::kScreenHeight);
  // The library's memset, as a present's plain write would call it.
  void* (*volatile fill)(void*, int, size_t) = std::memset;
  for (auto _ : state) {
    peer_frame(peer);
    fill(picture.data() + size_t{kTop} * platform::kScreenWidth, 0, kFrameBytes);
    benchmark::ClobberMemory();
  }
}

// Each size measured by the four in turn, so that a noisy moment of the
// machine falls on all of them alike.
void register_all() {
  for (int n : {1, 99, 500}) {
    benchmark::RegisterBenchmark("BM_OurFrame", BM_OurFrame)->Arg(n)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_PeerFrame", BM_PeerFrame)
        ->Arg(n)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_CairoFrameA8", BM_CairoFrameA8)
        ->Arg(n)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_CairoFrameRgb24", BM_CairoFrameRgb24)
        ->Arg(n)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RegisterBenchmark("BM_OurWholeFrame", BM_OurWholeFrame)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_PeerWholeFrame", BM_PeerWholeFrame)
      ->Unit(benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv) {
  register_all();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
