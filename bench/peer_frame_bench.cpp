// One animation frame drawn by our device against the same scene drawn by
// Cairo in the same binary: clear the viewport, plot the source, stroke the
// fronts newest first. The fronts are those of a still source with the
// propagation speed 2 and the interval 0.3 (four frames, 8 pixels a front), as
// the animation leaves them at the end of the interval of its newest front.
// Cairo draws into an image surface without antialiasing, with one-pixel
// strokes centred on pixel centres, once with one byte a pixel (A8, the size of
// our pixels) and once with four (RGB24).
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <cstdint>

#include "app/animazione.h"
#include "app/stato.h"
#include "bench/support/bench_machine.h"
#include "platform/api/graphics.h"
#include "platform/device/coprocessor.h"
#include "platform/device/screen.h"

namespace {

constexpr int kLeft = kViewLeft, kTop = kViewTop;
constexpr int kWidth = kViewRight - kViewLeft + 1, kHeight = kViewBottom - kViewTop + 1;

// The wave table after n emissions of a still run, each followed by its
// interval of frames, computed as the run computes it.
void real_run_fronts(int16_t n) {
  velox_s = 0;
  accel_s = 0;
  tempo = 0.3f;
  velox_o = 2;
  sx = 300;
  no = 0;
  for (int16_t wave = 1; wave <= n; ++wave) {
    ++no;
    o[no] = {sx, 0};
    for (float kt = 0; kt <= tempo; kt = extended::step_tenth(kt)) cresci_fronti();
  }
}

void BM_OurFrame(benchmark::State& state) {
  start_bench_machine();
  real_run_fronts(static_cast<int16_t>(state.range(0)));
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

void cairo_frame(benchmark::State& state, cairo_format_t format) {
  real_run_fronts(static_cast<int16_t>(state.range(0)));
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
    for (int16_t k = no; k >= 1; --k) {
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
}

void BM_CairoFrameA8(benchmark::State& state) {
  cairo_frame(state, CAIRO_FORMAT_A8);
}
void BM_CairoFrameRgb24(benchmark::State& state) {
  cairo_frame(state, CAIRO_FORMAT_RGB24);
}

// Each size measured by the three in turn, so that a noisy moment of the
// machine falls on all of them alike.
void register_all() {
  for (int n : {1, 99, 500}) {
    benchmark::RegisterBenchmark("BM_OurFrame", BM_OurFrame)->Arg(n)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_CairoFrameA8", BM_CairoFrameA8)
        ->Arg(n)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_CairoFrameRgb24", BM_CairoFrameRgb24)
        ->Arg(n)
        ->Unit(benchmark::kMicrosecond);
  }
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
