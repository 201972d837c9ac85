// Palette conversion of the rows that changed, two pixels per table look-up.
#include "platform/hosts/shared/present_converter.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

constexpr size_t kWidth = kScreenWidth;

}  // namespace

PresentConverter::PresentConverter(PixelFormat format)
    : format_(format), shown_(kWidth * kScreenHeight, 0) {
  build_tables();
}

void PresentConverter::set_format(PixelFormat format) {
  format_ = format;
  build_tables();
  everything_ = true;
}

void PresentConverter::build_tables() {
  std::array<uint32_t, kColours> word{};
  for (size_t i = 0; i < kColours; ++i) {
    word[i] = format_.opaque | static_cast<uint32_t>(palette_[i].r) << format_.red_shift |
              static_cast<uint32_t>(palette_[i].g) << format_.green_shift |
              static_cast<uint32_t>(palette_[i].b) << format_.blue_shift;
  }
  for (size_t second = 0; second < kColours; ++second)
    for (size_t first = 0; first < kColours; ++first)
      pairs_[second << 4 | first] = uint64_t{word[second]} << 32 | word[first];
}

void PresentConverter::convert_row(const uint8_t* indices, uint32_t* out) const {
  for (size_t x = 0; x < kWidth; x += 2) {
    const uint64_t both = pairs_[(indices[x + 1] & 15u) << 4 | (indices[x] & 15u)];
    std::memcpy(out + x, &both, sizeof both);
  }
}

void PresentConverter::write_row(const uint8_t* indices, uint32_t* out, size_t pitch,
                                 size_t scale) const {
  if (scale == 1) {
    convert_row(indices, out);
    return;
  }
  line_.resize(kWidth * scale);
  convert_row(indices, line_.data());  // the first kWidth words, then spread
  for (size_t x = kWidth; x-- > 0;) std::fill_n(&line_[x * scale], scale, line_[x]);
  for (size_t i = 0; i < scale; ++i)
    std::memcpy(out + i * pitch, line_.data(), kWidth * scale * sizeof(uint32_t));
}

void PresentConverter::redraw(uint32_t* target, size_t pitch, int scale) const {
  const auto k = static_cast<size_t>(scale < 1 ? 1 : scale);
  for (size_t y = 0; y < static_cast<size_t>(kScreenHeight); ++y)
    write_row(&shown_[y * kWidth], target + y * k * pitch, pitch, k);
}

RowBand PresentConverter::convert(const Screen& screen, uint32_t* target, size_t pitch, int scale) {
  const std::array<Rgb8, kColours> palette = screen.palette_rgb8();
  if (palette != palette_) {
    palette_ = palette;
    build_tables();
    everything_ = true;
  }
  const bool all = everything_;
  everything_ = false;
  const auto k = static_cast<size_t>(scale < 1 ? 1 : scale);

  RowBand band{kScreenHeight, 0};
  for (int y = 0; y < kScreenHeight; ++y) {
    if (!all && !screen.row_dirty(y)) continue;
    uint8_t* kept = &shown_[static_cast<size_t>(y) * kWidth];
    const uint8_t* now = screen.row(y);
    if (!all && std::memcmp(kept, now, kWidth) == 0) continue;
    std::memcpy(kept, now, kWidth);

    write_row(kept, target + static_cast<size_t>(y) * k * pitch, pitch, k);
    ++rows_converted_;
    band.first = std::min(band.first, y);
    band.end = y + 1;
  }
  if (band.empty()) return RowBand{};
  return band;
}

}  // namespace platform
