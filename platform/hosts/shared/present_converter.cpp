// Palette conversion of the rows that changed, by the fastest row conversion
// the processor has.
#include "platform/hosts/shared/present_converter.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

constexpr size_t kWidth = kScreenWidth;

// The page is built for 128-bit SIMD, which every browser it runs in has: the
// portable conversion is left out of it.
#if defined(__wasm_simd128__)
constexpr rows::RowConversion kPortable = nullptr;
#else
constexpr rows::RowConversion kPortable = rows::portable;
#endif

rows::RowConversion conversion_of(ConvertPath path) {
  switch (path) {
    case ConvertPath::portable:
      return kPortable;
    case ConvertPath::ssse3:
      return rows::ssse3();
    case ConvertPath::avx2:
      return rows::avx2();
    case ConvertPath::simd128:
      return rows::simd128();
  }
  return nullptr;
}

}  // namespace

PresentConverter::PresentConverter(PixelFormat format)
    : format_(format), shown_(kWidth * kScreenHeight, 0) {
  build_tables();
  set_path(available_paths().back());
}

std::vector<ConvertPath> PresentConverter::available_paths() {
  std::vector<ConvertPath> paths;
  for (ConvertPath p :
       {ConvertPath::portable, ConvertPath::ssse3, ConvertPath::avx2, ConvertPath::simd128})
    if (conversion_of(p) != nullptr) paths.push_back(p);
  return paths;  // slowest first
}

bool PresentConverter::set_path(ConvertPath path) {
  const rows::RowConversion conversion = conversion_of(path);
  if (conversion == nullptr) return false;
  path_ = path;
  convert_row_ = conversion;
  return true;
}

void PresentConverter::set_format(PixelFormat format) {
  format_ = format;
  build_tables();
  everything_ = true;
}

void PresentConverter::build_tables() {
  uint32_t word[kColours];
  for (size_t i = 0; i < kColours; ++i) {
    word[i] = format_.opaque | static_cast<uint32_t>(palette_[i].r) << format_.red_shift |
              static_cast<uint32_t>(palette_[i].g) << format_.green_shift |
              static_cast<uint32_t>(palette_[i].b) << format_.blue_shift;
  }
  rows::fill_tables(tables_, word);
}

void PresentConverter::write_row(const uint8_t* indices, uint8_t* kept, uint32_t* out, size_t pitch,
                                 size_t scale) const {
  convert_row_(indices, kept, out, tables_, scale);
  for (size_t i = 1; i < scale; ++i)
    std::memcpy(out + i * pitch, out, kWidth * scale * sizeof(uint32_t));
}

void PresentConverter::redraw(uint32_t* target, size_t pitch, int scale) const {
  const auto k = static_cast<size_t>(scale < 1 ? 1 : scale);
  uint8_t again[kWidth];  // what is kept stays as it is
  for (size_t y = 0; y < static_cast<size_t>(kScreenHeight); ++y)
    write_row(&shown_[y * kWidth], again, target + y * k * pitch, pitch, k);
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
    write_row(now, kept, target + static_cast<size_t>(y) * k * pitch, pitch, k);
    ++rows_converted_;
    band.first = std::min(band.first, y);
    band.end = y + 1;
  }
  if (band.empty()) return RowBand{};
  return band;
}

}  // namespace platform
