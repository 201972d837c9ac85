// The picture a host shows, made from the screen: colour indices through the
// palette into 32-bit pixels in the host's own buffer. Only rows that changed
// since the last conversion are converted: rows the screen has not marked are
// skipped unread, and marked rows whose indices are what they were (a viewport
// cleared and drawn again the same) are skipped after a compare. A palette
// change converts every row. The indices and the palette last converted are
// kept, for screenshots and recordings of what was shown.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/device/screen.h"
#include "platform/hosts/shared/present_rows.h"

namespace platform {

// Where the 8-bit red, green and blue go in a 32-bit pixel, and the bits set in
// every pixel (alpha, or the unused byte).
struct PixelFormat {
  uint8_t red_shift, green_shift, blue_shift;
  uint32_t opaque;
};
// 0xAARRGGBB words: most desktop framebuffers.
constexpr PixelFormat kXrgb{16, 8, 0, 0xff000000u};
// Bytes red, green, blue, alpha in memory (little-endian words 0xAABBGGRR):
// a browser's ImageData.
constexpr PixelFormat kRgbaBytes{0, 8, 16, 0xff000000u};

// Rows first to end − 1 of the screen; empty when end ≤ first.
struct RowBand {
  int first = 0, end = 0;
  bool empty() const { return end <= first; }
};

// How rows are converted: portably, or by the processor's byte shuffles.
enum class ConvertPath : uint8_t { portable, ssse3, avx2, simd128 };

class PresentConverter {
 public:
  explicit PresentConverter(PixelFormat format = kXrgb);

  // Converts what changed into target, whose rows are pitch pixels apart: each
  // screen pixel becomes a scale × scale block (scale ≥ 1) at
  // target[(y·scale + i)·pitch + x·scale + j]. Returns the screen rows that
  // were written, from the first to the last changed one.
  RowBand convert(const Screen& screen, uint32_t* target, size_t pitch, int scale = 1);
  // Writes the whole picture last converted into target, laid out as by
  // convert: for a window exposed or resized, which must show what was shown,
  // not a screen that may hold a half-drawn frame.
  void redraw(uint32_t* target, size_t pitch, int scale = 1) const;

  // The next conversion writes every row: the target is new or was drawn over.
  void invalidate() { everything_ = true; }
  void set_format(PixelFormat format);
  PixelFormat format() const { return format_; }

  // The fastest path this build and processor have is chosen at construction;
  // another can be asked for, to compare them. False, and nothing changed, for
  // a path not available here.
  bool set_path(ConvertPath path);
  ConvertPath path() const { return path_; }
  static std::vector<ConvertPath> available_paths();

  const uint8_t* shown_pixels() const { return shown_.data(); }
  const std::array<Rgb8, kColours>& shown_palette() const { return palette_; }
  // Rows converted since construction: what a present cost.
  uint64_t rows_converted() const { return rows_converted_; }

 private:
  void build_tables();
  // One row as a band of scale × scale blocks at out: converted into its first
  // line, then copied into the others; the indices copied into kept on the way.
  void write_row(const uint8_t* indices, uint8_t* kept, uint32_t* out, size_t pitch,
                 size_t scale) const;

  PixelFormat format_;
  bool everything_ = true;
  std::vector<uint8_t> shown_;
  std::array<Rgb8, kColours> palette_{};
  rows::Tables tables_{};
  ConvertPath path_ = ConvertPath::portable;
  rows::RowConversion convert_row_ = nullptr;  // set at construction
  uint64_t rows_converted_ = 0;
};

}  // namespace platform
