// A GIF89a stream written block by block: the header, the logical screen with
// its global colour table, the looping extension, frames and the trailer.
// Frames are compressed by variable-width LZW (codes from the colour depth + 1
// up to 12 bits, a clear code when the table is full) and packed in data
// sub-blocks of 255 bytes. The bytes go to a ByteSink in chunks of kChunkBytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/device/screen.h"
#include "platform/hosts/shared/byte_sink.h"

namespace platform {

// A colour table: a power of two from 2 to 256 colours.
struct GifColours {
  const Rgb8* colours;
  size_t count;
};

// A frame's rectangle on the logical screen, how long it stays and, when it
// has one, its own colour table (else the global one applies).
struct GifFrame {
  uint16_t left = 0, top = 0, width = 0, height = 0;
  uint16_t delay_cs = 0;
  const GifColours* local = nullptr;
};

class GifEncoder {
 public:
  static constexpr size_t kChunkBytes = 64 * 1024;

  explicit GifEncoder(ByteSink& sink) : sink_(sink) {}

  void header(uint16_t width, uint16_t height, const GifColours& global);
  // Played in a loop, for ever.
  void loop_forever();
  // pixels: the frame's rows, stride bytes apart; each index is taken modulo
  // the frame's colour count.
  void frame(const GifFrame& frame, const uint8_t* pixels, size_t stride);
  // The trailer, and every byte still held handed to the sink.
  void finish();

  bool failed() const { return !failure_.empty(); }
  // The sink's reason for the first write that failed; later bytes are dropped.
  const std::string& failure() const { return failure_; }

 private:
  void byte(uint8_t b);
  void word(uint16_t w);
  void colour_table(const GifColours& colours);
  void compress(const GifFrame& frame, const uint8_t* pixels, size_t stride);
  void reset_table();
  void code(uint32_t value);
  void data_byte(uint8_t b);
  void flush();

  ByteSink& sink_;
  std::vector<uint8_t> chunk_;
  std::string failure_;
  uint32_t global_bits_ = 1;

  // The LZW state of the frame being written.
  // (code << depth) + pixel → the code that extends it, 0 if none; a shift, not
  // a multiply, on the walk's chain of look-ups.
  std::vector<uint16_t> table_;
  std::array<std::vector<uint16_t>, 256> runs_;  // by pixel p: the codes of p, pp, ppp, … so far
  uint32_t colours_ = 0;
  uint32_t depth_ = 0;  // the colour depth, at least 2
  uint32_t next_code_ = 0;
  uint32_t code_bits_ = 0;
  uint32_t code_limit_ = 0;  // 1 << code_bits_
  uint32_t bit_buffer_ = 0;
  uint32_t bit_count_ = 0;
  uint8_t block_[256] = {};  // a data sub-block: its length, then its bytes
};

}  // namespace platform
