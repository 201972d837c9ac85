// Recordings of fixed frames at fixed times, each with the bytes it must give.
// One table for both builds of the recorder: the native one
// (tests/hosts/shared/gif_recorder_test.cpp) and the page's, built into wasm and run
// by node (tests/web/gif_cases.cpp). The sizes and CRCs were taken from the
// recorder over giflib, before it had its own encoder.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/device/screen.h"

namespace gif_cases {

using Picture = std::vector<uint8_t>;  // kScreenWidth × kScreenHeight indices
using Palette = std::array<platform::Rgb8, platform::kColours>;

// One call of the recorder: the first starts it, the last stops it.
struct Call {
  enum class Kind { start, frame, stop } kind;
  uint64_t at_ns;
  Picture picture;  // empty for stop
  Palette palette;
};

// A frame of the file, as a decoder finds it.
struct Written {
  uint16_t left, top, width, height, delay_cs;
  bool local_colours;
};

struct Case {
  const char* name;
  std::vector<Call> calls;
  std::vector<Written> frames;  // empty: too many to list
  uint64_t total_cs;            // the delays' sum
  size_t size;                  // of the file
  uint32_t crc;
};

std::vector<Case> cases();

// The file's CRC-32 (the one of zip and PNG).
uint32_t crc32(const std::vector<uint8_t>& bytes);

}  // namespace gif_cases
