// The page's recorder, built into wasm as the page builds it, for node
// (tests/web/gif_recorder.mjs): the table of GIF cases the native recorder is
// checked on, and a recorder that node feeds a lesson's frames.
#include "tests/support/gif_cases.h"

#include <emscripten.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/hosts/shared/gif_recorder.h"

namespace {

platform::MemorySink sink;
platform::GifRecorder recorder;
std::vector<uint8_t> frame_buffer(static_cast<size_t>(platform::kScreenWidth) *
                                  platform::kScreenHeight);
uint8_t palette_buffer[3 * platform::kColours];

std::array<platform::Rgb8, platform::kColours> palette() {
  std::array<platform::Rgb8, platform::kColours> p{};
  for (size_t i = 0; i < p.size(); ++i) {
    p[i] = {palette_buffer[3 * i], palette_buffer[3 * i + 1], palette_buffer[3 * i + 2]};
  }
  return p;
}

std::vector<uint8_t> record(const gif_cases::Case& c) {
  platform::MemorySink bytes;
  platform::GifRecorder r;
  std::string error;
  for (const gif_cases::Call& call : c.calls) {
    switch (call.kind) {
      case gif_cases::Call::Kind::start:
        r.start(bytes, c.name, call.picture.data(), call.palette, call.at_ns);
        break;
      case gif_cases::Call::Kind::frame:
        r.add_frame(call.picture.data(), call.palette, call.at_ns);
        break;
      case gif_cases::Call::Kind::stop:
        r.stop(call.at_ns, error);
        break;
    }
  }
  return bytes.bytes;
}

}  // namespace

extern "C" {

// Every case of the table; a line for each, and the number that failed.
EMSCRIPTEN_KEEPALIVE int run_cases() {
  int failed = 0;
  for (const gif_cases::Case& c : gif_cases::cases()) {
    const std::vector<uint8_t> bytes = record(c);
    const uint32_t crc = gif_cases::crc32(bytes);
    const bool ok = bytes.size() == c.size && crc == c.crc;
    failed += ok ? 0 : 1;
    std::printf("%s %s: %zu bytes, CRC %08X\n", ok ? "ok" : "FAILED", c.name, bytes.size(),
                static_cast<unsigned>(crc));
  }
  return failed;
}

// Where node puts a frame's 640 × 480 indices and its 16 RGB triples.
EMSCRIPTEN_KEEPALIVE uint8_t* frame_pixels() {
  return frame_buffer.data();
}
EMSCRIPTEN_KEEPALIVE uint8_t* frame_palette() {
  return palette_buffer;
}

// The frame in the buffers, shown from at_ns on: the first starts the recording.
EMSCRIPTEN_KEEPALIVE void record_frame(double at_ns) {
  const auto at = static_cast<uint64_t>(at_ns);
  if (!recorder.recording()) {
    sink.bytes.clear();
    recorder.start(sink, "lesson", frame_buffer.data(), palette(), at);
  } else {
    recorder.add_frame(frame_buffer.data(), palette(), at);
  }
}

// Ends it; the GIF's bytes are at recorded_bytes().
EMSCRIPTEN_KEEPALIVE size_t record_stop(double at_ns) {
  std::string error;
  recorder.stop(static_cast<uint64_t>(at_ns), error);
  return sink.bytes.size();
}
EMSCRIPTEN_KEEPALIVE const uint8_t* recorded_bytes() {
  return sink.bytes.data();
}

}  // extern "C"
