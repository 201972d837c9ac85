// The cost of what the headless host does for a script: showing a frame,
// adding it to a recording, and writing a screenshot; and a lesson's GIF
// encoded by our encoder beside giflib.
#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/bench_machine.h"
#include "platform/api/graphics.h"
#include "platform/device/screen.h"
#include "platform/hosts/headless/headless_host.h"
#include "platform/hosts/shared/gif_encoder.h"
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

// A lesson's GIF as its frames: each rectangle, its pixels, delay and colours.
struct LessonFrame {
  platform::GifFrame frame;
  std::vector<uint8_t> pixels;
  std::vector<platform::Rgb8> local;
  platform::GifColours local_colours{};
};
struct Lesson {
  std::vector<platform::Rgb8> global;
  std::vector<LessonFrame> frames;
};

std::vector<platform::Rgb8> colours_of(const ColorMapObject* map) {
  std::vector<platform::Rgb8> out;
  for (int i = 0; i < map->ColorCount; ++i) {
    out.push_back({map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue});
  }
  return out;
}

const Lesson& lesson() {
  static const Lesson read = [] {
    Lesson l;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(SORGENTI_LESSON_GIF, &error);
    if (gif == nullptr || DGifSlurp(gif) != GIF_OK) {
      std::fprintf(stderr, "%s: not read\n", SORGENTI_LESSON_GIF);
      std::exit(1);
    }
    l.global = colours_of(gif->SColorMap);
    for (int i = 0; i < gif->ImageCount; ++i) {
      const SavedImage& image = gif->SavedImages[i];
      GraphicsControlBlock control{};
      DGifSavedExtensionToGCB(gif, i, &control);
      LessonFrame f;
      const GifImageDesc& d = image.ImageDesc;
      f.frame = {static_cast<uint16_t>(d.Left),
                 static_cast<uint16_t>(d.Top),
                 static_cast<uint16_t>(d.Width),
                 static_cast<uint16_t>(d.Height),
                 static_cast<uint16_t>(control.DelayTime),
                 nullptr};
      f.pixels.assign(image.RasterBits, image.RasterBits + static_cast<size_t>(d.Width) *
                                                               static_cast<size_t>(d.Height));
      if (d.ColorMap != nullptr) f.local = colours_of(d.ColorMap);
      l.frames.push_back(std::move(f));
    }
    DGifCloseFile(gif, &error);
    for (LessonFrame& f : l.frames) {
      if (f.local.empty()) continue;
      f.local_colours = {f.local.data(), f.local.size()};
      f.frame.local = &f.local_colours;
    }
    return l;
  }();
  return read;
}

std::vector<uint8_t> encode_ours(const Lesson& l) {
  platform::MemorySink sink;
  platform::GifEncoder encoder(sink);
  encoder.header(platform::kScreenWidth, platform::kScreenHeight,
                 {l.global.data(), l.global.size()});
  encoder.loop_forever();
  for (const LessonFrame& f : l.frames) encoder.frame(f.frame, f.pixels.data(), f.frame.width);
  encoder.finish();
  return sink.bytes;
}

// giflib 5.2 forgets, without freeing them, the colours of the frame before
// when a frame has none of its own.
void free_last_colours(GifFileType* gif) {
  if (gif->Image.ColorMap == nullptr) return;
  GifFreeMapObject(gif->Image.ColorMap);
  gif->Image.ColorMap = nullptr;
}

int append(GifFileType* gif, const GifByteType* bytes, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
  out->insert(out->end(), bytes, bytes + size);
  return size;
}

ColorMapObject* map_of(const std::vector<platform::Rgb8>& colours) {
  std::vector<GifColorType> c;
  for (const platform::Rgb8& v : colours) c.push_back({v.r, v.g, v.b});
  return GifMakeMapObject(static_cast<int>(c.size()), c.data());
}

// The calls the recorder made of giflib before it had its own encoder.
std::vector<uint8_t> encode_giflib(const Lesson& l) {
  std::vector<uint8_t> out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, append, &error);
  EGifSetGifVersion(gif, true);
  ColorMapObject* global = map_of(l.global);
  EGifPutScreenDesc(gif, platform::kScreenWidth, platform::kScreenHeight, 8, 0, global);
  GifFreeMapObject(global);
  static const GifByteType kNetscape[] = "NETSCAPE2.0";
  static const GifByteType kLoop[] = {1, 0, 0};
  EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
  EGifPutExtensionBlock(gif, 11, kNetscape);
  EGifPutExtensionBlock(gif, 3, kLoop);
  EGifPutExtensionTrailer(gif);
  std::vector<uint8_t> row;
  for (const LessonFrame& f : l.frames) {
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = f.frame.delay_cs;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension);
    ColorMapObject* local = f.local.empty() ? nullptr : map_of(f.local);
    free_last_colours(gif);
    EGifPutImageDesc(gif, f.frame.left, f.frame.top, f.frame.width, f.frame.height, false, local);
    if (local != nullptr) GifFreeMapObject(local);
    for (size_t y = 0; y < f.frame.height; ++y) {
      row.assign(f.pixels.begin() + static_cast<std::ptrdiff_t>(y * f.frame.width),
                 f.pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * f.frame.width));
      EGifPutLine(gif, row.data(), f.frame.width);
    }
  }
  EGifCloseFile(gif, &error);
  return out;
}

// A whole lesson's frames encoded, into memory.
void BM_EncodeLessonOurs(benchmark::State& state) {
  const Lesson& l = lesson();
  if (encode_ours(l) != encode_giflib(l)) state.SkipWithError("the two encoders differ");
  size_t bytes = 0;
  for (auto _ : state) bytes = encode_ours(l).size();
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["frames"] = static_cast<double>(l.frames.size());
}
BENCHMARK(BM_EncodeLessonOurs)->Unit(benchmark::kMillisecond);

void BM_EncodeLessonGiflib(benchmark::State& state) {
  const Lesson& l = lesson();
  size_t bytes = 0;
  for (auto _ : state) bytes = encode_giflib(l).size();
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["frames"] = static_cast<double>(l.frames.size());
}
BENCHMARK(BM_EncodeLessonGiflib)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
