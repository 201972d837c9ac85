#include "platform/hosts/shared/gif_encoder.h"

#include <algorithm>

namespace platform {
namespace {

constexpr uint32_t kLargestCode = 4095;  // 12-bit codes
constexpr uint8_t kExtension = 0x21, kControlLabel = 0xF9, kApplicationLabel = 0xFF;
constexpr uint8_t kImageSeparator = 0x2C, kTrailer = 0x3B;
constexpr uint8_t kDoNotDispose = 1 << 2;
constexpr uint8_t kNoTransparency = 0xFF;  // the unused transparent index, as written
constexpr uint8_t kEightBitsPerPrimary = 7 << 4;

// The bits that index count colours: count is a power of two.
uint32_t bits_of(size_t count) {
  uint32_t bits = 1;
  while ((size_t{1} << bits) < count && bits < 8) ++bits;
  return bits;
}

}  // namespace

void GifEncoder::byte(uint8_t b) {
  chunk_.push_back(b);
  if (chunk_.size() >= kChunkBytes) flush();
}

void GifEncoder::word(uint16_t w) {
  byte(static_cast<uint8_t>(w & 0xFF));
  byte(static_cast<uint8_t>(w >> 8));
}

void GifEncoder::flush() {
  if (!chunk_.empty() && failure_.empty()) {
    std::string reason;
    if (!sink_.take(chunk_.data(), chunk_.size(), reason)) {
      failure_ = reason.empty() ? "the bytes were not taken" : reason;
    }
  }
  chunk_.clear();
}

void GifEncoder::colour_table(const GifColours& colours) {
  for (size_t i = 0; i < colours.count; ++i) {
    byte(colours.colours[i].r);
    byte(colours.colours[i].g);
    byte(colours.colours[i].b);
  }
}

void GifEncoder::header(uint16_t width, uint16_t height, const GifColours& global) {
  chunk_.reserve(kChunkBytes);
  for (const char c : {'G', 'I', 'F', '8', '9', 'a'}) byte(static_cast<uint8_t>(c));
  word(width);
  word(height);
  global_bits_ = bits_of(global.count);
  byte(static_cast<uint8_t>(0x80 | kEightBitsPerPrimary | (global_bits_ - 1)));
  byte(0);  // background colour
  byte(0);  // no aspect ratio
  colour_table(global);
}

void GifEncoder::loop_forever() {
  static const char kName[] = "NETSCAPE2.0";
  byte(kExtension);
  byte(kApplicationLabel);
  byte(11);
  for (size_t i = 0; i < 11; ++i) byte(static_cast<uint8_t>(kName[i]));
  byte(3);
  byte(1);  // the looping sub-block
  word(0);  // loops: for ever
  byte(0);
}

// A code of code_bits_ bits, least significant bit first; the width grows once
// the next code to be assigned no longer fits.
void GifEncoder::code(uint32_t value) {
  bit_buffer_ |= value << bit_count_;
  bit_count_ += code_bits_;
  while (bit_count_ >= 8) {
    data_byte(static_cast<uint8_t>(bit_buffer_ & 0xFF));
    bit_buffer_ >>= 8;
    bit_count_ -= 8;
  }
  if (next_code_ >= code_limit_ && value <= kLargestCode) code_limit_ = 1u << ++code_bits_;
}

// No strings but the single pixels; codes as narrow as they start. Only the
// rows of codes given out since the last reset hold extensions to clear.
void GifEncoder::reset_table() {
  const size_t entries = static_cast<size_t>(kLargestCode + 1) * colours_;
  if (table_.size() != entries) {
    table_.assign(entries, 0);
  } else {
    std::fill_n(table_.begin(), std::min(entries, size_t{next_code_} * colours_), uint16_t{0});
  }
  next_code_ = colours_ + 2;
  code_bits_ = depth_ + 1;
  code_limit_ = 1u << code_bits_;
  for (uint32_t p = 0; p < colours_; ++p) runs_[p].assign(1, static_cast<uint16_t>(p));
}

// Data sub-blocks are written once full and another byte follows.
void GifEncoder::data_byte(uint8_t b) {
  if (block_[0] == 255) {
    for (size_t i = 0; i <= 255; ++i) byte(block_[i]);
    block_[0] = 0;
  }
  block_[++block_[0]] = b;
}

void GifEncoder::frame(const GifFrame& f, const uint8_t* pixels, size_t stride) {
  byte(kExtension);
  byte(kControlLabel);
  byte(4);
  byte(kDoNotDispose);
  word(f.delay_cs);
  byte(kNoTransparency);
  byte(0);

  byte(kImageSeparator);
  word(f.left);
  word(f.top);
  word(f.width);
  word(f.height);
  const uint32_t bits = f.local != nullptr ? bits_of(f.local->count) : global_bits_;
  byte(static_cast<uint8_t>(f.local != nullptr ? 0x80 | (bits - 1) : 0));
  if (f.local != nullptr) colour_table(*f.local);

  depth_ = std::max(bits, 2u);
  colours_ = 1u << depth_;
  byte(static_cast<uint8_t>(depth_));
  const uint32_t clear = colours_, end = clear + 1;
  reset_table();
  block_[0] = 0;
  bit_buffer_ = 0;
  bit_count_ = 0;
  code(clear);
  if (f.width != 0 && f.height != 0) compress(f, pixels, stride);
  code(end);
  while (bit_count_ > 0) {
    data_byte(static_cast<uint8_t>(bit_buffer_ & 0xFF));
    bit_buffer_ >>= 8;
    bit_count_ = bit_count_ > 8 ? bit_count_ - 8 : 0;
  }
  for (size_t i = 0; block_[0] != 0 && i <= block_[0]; ++i) byte(block_[i]);
  byte(0);  // the block terminator
}

// The frame's pixels as codes: the longest string already in the table, then
// the string one pixel longer becomes a new code, until the table is full and
// a clear code starts it afresh.
//
// Each step of that walk is a look-up in a table too large for the nearest
// cache, and waits for the one before. A string of one pixel repeated, p^k, is
// extended by more of p only into p^(k+1), so runs_[p] lists the codes of p,
// pp, ppp, … as they are given out: a run of p that follows such a string
// (most of a picture's background) is counted, not walked, with the same codes
// written and the same strings added as the walk would.
void GifEncoder::compress(const GifFrame& f, const uint8_t* pixels, size_t stride) {
  const uint32_t clear = colours_;
  const uint8_t mask = static_cast<uint8_t>(colours_ - 1);
  uint32_t current = pixels[0] & mask;
  size_t run = 1;  // current is p^run of p = run_pixel; 0 when it is no such string
  uint32_t run_pixel = current;
  // Writes current; the string one pixel longer becomes a new code (none when
  // the table is full: a clear), and pixel starts the next string.
  const auto extend = [&](uint16_t& extension, uint32_t pixel) {
    code(current);
    if (next_code_ >= kLargestCode) {
      code(clear);
      reset_table();
    } else {
      if (run != 0 && pixel == run_pixel) runs_[pixel].push_back(static_cast<uint16_t>(next_code_));
      extension = static_cast<uint16_t>(next_code_++);
    }
    current = pixel;
    run = 1;
    run_pixel = pixel;
  };
  bool first = true;
  for (size_t y = 0; y < f.height; ++y) {
    const uint8_t* row = pixels + y * stride;
    for (size_t x = first ? 1 : 0; x < f.width;) {
      const uint32_t pixel = row[x] & mask;
      if (run != 0 && pixel == run_pixel) {
        size_t length = 1;
        while (x + length < f.width && (row[x + length] & mask) == pixel) ++length;
        x += length;
        // The walk would reach the longest string of p there is, write it and
        // add one pixel longer, then start again from p, for as long as the
        // run outgrows that string.
        const std::vector<uint16_t>& codes = runs_[pixel];
        size_t total = run + length;
        while (total > codes.size()) {
          total -= codes.size();
          current = codes.back();
          extend(table_[(static_cast<size_t>(current) << depth_) + pixel], pixel);
        }
        current = codes[total - 1];
        run = total;
        continue;
      }
      ++x;
      uint16_t& extension = table_[(static_cast<size_t>(current) << depth_) + pixel];
      if (extension != 0) {
        current = extension;
        run = 0;
        continue;
      }
      extend(extension, pixel);
    }
    first = false;
  }
  code(current);
}

void GifEncoder::finish() {
  byte(kTrailer);
  flush();
}

}  // namespace platform
