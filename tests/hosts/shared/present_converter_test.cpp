// The picture made for a present: the right words in the host's format, only
// the rows that changed converted, nothing converted for an unchanged screen.
#include "platform/hosts/shared/present_converter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "platform/device/screen.h"

namespace {

using platform::kScreenHeight;
using platform::kScreenWidth;
using platform::PresentConverter;
using platform::RowBand;
using platform::Screen;

constexpr uint32_t kUntouched = 0x12345678u;

struct Picture {
  Picture(size_t row_pitch, int scale)
      : pitch(row_pitch),
        words(row_pitch * kScreenHeight * static_cast<size_t>(scale), kUntouched) {}
  uint32_t at(size_t x, size_t y) const { return words[y * pitch + x]; }
  size_t pitch;
  std::vector<uint32_t> words;
};

class PresentConverterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    screen->power_on();
    for (int x = 0; x < kScreenWidth; ++x) screen->set(x, 10, static_cast<uint8_t>(x % 16));
  }
  // What the timer does after a present.
  void presented() { screen->clear_dirty(); }
  uint32_t xrgb(int index) const {
    const platform::Rgb8 c = platform::expand6(screen->colour_of_index(index));
    return 0xff000000u | uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b;
  }

  std::unique_ptr<Screen> screen = std::make_unique<Screen>();
};

TEST_F(PresentConverterTest, FirstPresentConvertsEveryRowThroughThePalette) {
  PresentConverter converter;
  Picture p(kScreenWidth, 1);
  const RowBand band = converter.convert(*screen, p.words.data(), p.pitch);
  EXPECT_EQ(band.first, 0);
  EXPECT_EQ(band.end, kScreenHeight);
  EXPECT_EQ(converter.rows_converted(), uint64_t{kScreenHeight});
  for (int x = 0; x < kScreenWidth; ++x)
    EXPECT_EQ(p.at(static_cast<size_t>(x), 10), xrgb(x % 16)) << x;
  EXPECT_EQ(p.at(639, 479), xrgb(0));
  EXPECT_EQ(std::memcmp(converter.shown_pixels() + 10 * kScreenWidth, screen->row(10), 640), 0);
}

TEST_F(PresentConverterTest, UnchangedScreenIsNotConvertedAgain) {
  PresentConverter converter;
  Picture p(kScreenWidth, 1);
  converter.convert(*screen, p.words.data(), p.pitch);
  presented();
  const uint64_t converted = converter.rows_converted();
  std::fill(p.words.begin(), p.words.end(), kUntouched);

  // Nothing marked.
  EXPECT_TRUE(converter.convert(*screen, p.words.data(), p.pitch).empty());
  // Every row marked, but drawn again the same: compared, not converted.
  for (int y = 0; y < kScreenHeight; ++y) screen->fill_span(y, 0, 0, screen->pixel(0, y));
  EXPECT_TRUE(converter.convert(*screen, p.words.data(), p.pitch).empty());
  EXPECT_EQ(converter.rows_converted(), converted);
  for (uint32_t w : p.words) ASSERT_EQ(w, kUntouched);
}

TEST_F(PresentConverterTest, OnlyChangedRowsAreConverted) {
  PresentConverter converter;
  Picture p(kScreenWidth, 1);
  converter.convert(*screen, p.words.data(), p.pitch);
  presented();
  std::fill(p.words.begin(), p.words.end(), kUntouched);
  screen->set(5, 200, 12);
  screen->set(6, 300, 0);  // marked, unchanged
  screen->set(639, 301, 9);
  const RowBand band = converter.convert(*screen, p.words.data(), p.pitch);
  EXPECT_EQ(band.first, 200);
  EXPECT_EQ(band.end, 302);
  EXPECT_EQ(p.at(5, 200), xrgb(12));
  EXPECT_EQ(p.at(4, 200), xrgb(0));
  EXPECT_EQ(p.at(639, 301), xrgb(9));
  for (size_t y : {199u, 300u, 302u})
    for (size_t x = 0; x < kScreenWidth; ++x) ASSERT_EQ(p.at(x, y), kUntouched) << x << "," << y;
}

TEST_F(PresentConverterTest, PaletteChangeConvertsEveryRow) {
  PresentConverter converter;
  Picture p(kScreenWidth, 1);
  converter.convert(*screen, p.words.data(), p.pitch);
  presented();
  screen->set_hardware_colour(3, {63, 0, 32});
  presented();  // the flag is gone; the converter sees the colours themselves
  const RowBand band = converter.convert(*screen, p.words.data(), p.pitch);
  EXPECT_EQ(band.first, 0);
  EXPECT_EQ(band.end, kScreenHeight);
  EXPECT_EQ(p.at(3, 10), 0xffff0082u);
  EXPECT_EQ(converter.shown_palette()[3].b, 0x82);
}

TEST_F(PresentConverterTest, ScaledBlocksLandAtThePitchAndInTheFormat) {
  PresentConverter converter(platform::kRgbaBytes);
  const size_t pitch = kScreenWidth * 3 + 7;  // a framebuffer wider than the picture
  Picture p(pitch, 3);
  converter.convert(*screen, p.words.data(), p.pitch, 3);
  const platform::Rgb8 c = platform::expand6(screen->colour_of_index(12));
  for (size_t i = 0; i < 3; ++i)
    for (size_t j = 0; j < 3; ++j) {
      uint8_t bytes[4];
      std::memcpy(bytes, &p.words[(30 + i) * pitch + 12 * 3 + j], 4);
      EXPECT_EQ(bytes[0], c.r);
      EXPECT_EQ(bytes[1], c.g);
      EXPECT_EQ(bytes[2], c.b);
      EXPECT_EQ(bytes[3], 0xff);
    }
  for (size_t y = 0; y < kScreenHeight * 3; ++y)
    for (size_t x = kScreenWidth * 3; x < pitch; ++x) ASSERT_EQ(p.at(x, y), kUntouched);
}

// A window exposed or resized mid-frame: the picture last shown comes back,
// in every row and at the new layout, while the screen's later drawing and
// colours wait for the next conversion.
TEST_F(PresentConverterTest, RedrawShowsThePictureLastConvertedNotTheLiveScreen) {
  PresentConverter converter;
  Picture shown(kScreenWidth, 1);
  converter.convert(*screen, shown.words.data(), shown.pitch);
  presented();
  screen->fill_rect(0, 0, 639, 479, 14);  // half a frame, not presented
  screen->set_hardware_colour(3, {63, 0, 32});
  const uint64_t converted = converter.rows_converted();

  const size_t pitch = kScreenWidth * 2 + 5;
  Picture again(pitch, 2);
  converter.redraw(again.words.data(), pitch, 2);
  EXPECT_EQ(converter.rows_converted(), converted);
  for (size_t y = 0; y < kScreenHeight * 2; ++y) {
    for (size_t x = 0; x < kScreenWidth * 2; ++x)
      ASSERT_EQ(again.at(x, y), shown.at(x / 2, y / 2)) << x << "," << y;
    for (size_t x = kScreenWidth * 2; x < pitch; ++x) ASSERT_EQ(again.at(x, y), kUntouched);
  }
  EXPECT_NE(again.at(6, 20), 0xffff0082u);  // index 3 in its old colour

  // The next conversion still brings what changed.
  const RowBand band = converter.convert(*screen, shown.words.data(), shown.pitch);
  EXPECT_EQ(band.first, 0);
  EXPECT_EQ(band.end, kScreenHeight);
  EXPECT_EQ(shown.at(0, 0), xrgb(14));
}

// Every row conversion this build and processor have gives the portable one's
// words, on random screens (index bytes with their high bits set too, which
// the conversion ignores) and random palettes, in both formats and at scales
// with a shuffle of their own and one without, into a wider framebuffer. A
// third format has no constant byte.
TEST_F(PresentConverterTest, EveryPathGivesThePortableWords) {
  const std::vector<platform::ConvertPath> paths = PresentConverter::available_paths();
  ASSERT_EQ(paths.front(), platform::ConvertPath::portable);
  std::mt19937 random(1224);
  for (int round = 0; round < 6; ++round) {
    uint8_t* pixels = screen->pixels_for_write();
    for (size_t i = 0; i < size_t{kScreenWidth} * kScreenHeight; ++i)
      pixels[i] = static_cast<uint8_t>(random());
    for (int n = 0; n < 16; ++n)
      screen->set_hardware_colour(
          n, {static_cast<uint8_t>(random() % 64), static_cast<uint8_t>(random() % 64),
              static_cast<uint8_t>(random() % 64)});
    // The third format puts red in the top byte, which then varies by colour.
    const platform::PixelFormat formats[] = {platform::kXrgb, platform::kRgbaBytes, {24, 16, 8, 0}};
    const platform::PixelFormat format = formats[round % 3];
    for (int scale = 1; scale <= 4; ++scale) {
      const size_t pitch = kScreenWidth * static_cast<size_t>(scale) + 3;
      std::vector<Picture> pictures;
      for (platform::ConvertPath path : paths) {
        PresentConverter converter(format);
        ASSERT_TRUE(converter.set_path(path));
        pictures.emplace_back(pitch, scale);
        converter.convert(*screen, pictures.back().words.data(), pitch, scale);
      }
      for (size_t k = 1; k < paths.size(); ++k)
        ASSERT_TRUE(pictures[k].words == pictures[0].words)
            << "path " << static_cast<int>(paths[k]) << " round " << round << " scale " << scale;
    }
  }
}

// Stretches of one index are written without looking each pixel up, so every
// path is checked against words made here, pixel by pixel, on rows whose runs
// break at every offset: one odd pixel in a run, two runs meeting, a run then
// noise, noise then a run, and a run whose bytes differ only in the high bits
// the conversion ignores. The converter keeps what it showed.
TEST_F(PresentConverterTest, EveryPathGivesTheWordsOfRunsBrokenAtEveryOffset) {
  constexpr int kPatterns = 5;
  const platform::PixelFormat formats[] = {platform::kXrgb, {24, 16, 8, 0}};
  std::mt19937 random(2412);
  for (int k0 = 0; k0 < kPatterns * kScreenWidth; k0 += kScreenHeight) {
    uint8_t* pixels = screen->pixels_for_write();
    for (int y = 0; y < kScreenHeight; ++y) {
      const int k = k0 + y, pattern = k % kPatterns, at = k / kPatterns % kScreenWidth;
      const auto a = static_cast<uint8_t>(k % 16),
                 b = static_cast<uint8_t>((a + 1 + k / 7 % 15) % 16);
      uint8_t* row = pixels + static_cast<size_t>(y) * kScreenWidth;
      for (int x = 0; x < kScreenWidth; ++x) {
        const auto noise = static_cast<uint8_t>(random());
        switch (pattern) {
          case 0:
            row[x] = x == at ? b : a;
            break;
          case 1:
            row[x] = x < at ? a : b;
            break;
          case 2:
            row[x] = x < at ? a : noise;
            break;
          case 3:
            row[x] = x < at ? noise : a;
            break;
          default:
            row[x] = static_cast<uint8_t>(x < at ? a : a | 0x30);
            break;
        }
      }
    }
    for (int n = 0; n < 16; ++n)
      screen->set_hardware_colour(
          n, {static_cast<uint8_t>(random() % 64), static_cast<uint8_t>(random() % 64),
              static_cast<uint8_t>(random() % 64)});
    const std::array<platform::Rgb8, platform::kColours> rgb = screen->palette_rgb8();
    const platform::PixelFormat& format = formats[k0 / kScreenHeight % 2];
    uint32_t words[platform::kColours];
    for (size_t n = 0; n < platform::kColours; ++n)
      words[n] = format.opaque | uint32_t{rgb[n].r} << format.red_shift |
                 uint32_t{rgb[n].g} << format.green_shift | uint32_t{rgb[n].b} << format.blue_shift;
    for (int scale = 1; scale <= 4; ++scale) {
      // The first line of each row of blocks: the others are copies of it.
      const auto s = static_cast<size_t>(scale);
      const size_t line = kScreenWidth * s;
      std::vector<uint32_t> expected(line * kScreenHeight);
      for (size_t i = 0; i < expected.size(); ++i)
        expected[i] = words[pixels[i / line * kScreenWidth + i % line / s] & 15];
      for (platform::ConvertPath path : PresentConverter::available_paths()) {
        PresentConverter converter(format);
        ASSERT_TRUE(converter.set_path(path));
        Picture p(line, scale);
        converter.convert(*screen, p.words.data(), line, scale);
        for (size_t y = 0; y < kScreenHeight; ++y) {
          const uint32_t* got = &p.words[y * s * line];
          const auto wrong =
              static_cast<size_t>(std::mismatch(got, got + line, &expected[y * line]).first - got);
          ASSERT_EQ(wrong, line) << "path " << static_cast<int>(path) << " scale " << scale
                                 << " at " << wrong / s << "," << y << " pattern "
                                 << (k0 + static_cast<int>(y)) % kPatterns;
        }
        ASSERT_EQ(std::memcmp(converter.shown_pixels(), pixels, kScreenWidth * kScreenHeight), 0);
      }
    }
  }
}

TEST_F(PresentConverterTest, PathsMissingHereAreRefused) {
  PresentConverter converter;
  const platform::ConvertPath chosen = converter.path();
  EXPECT_EQ(chosen, PresentConverter::available_paths().back());
  for (platform::ConvertPath path : {platform::ConvertPath::ssse3, platform::ConvertPath::avx2,
                                     platform::ConvertPath::simd128}) {
    const auto& paths = PresentConverter::available_paths();
    const bool here = std::find(paths.begin(), paths.end(), path) != paths.end();
    EXPECT_EQ(converter.set_path(path), here);
    if (!here) {
      EXPECT_EQ(converter.path(), chosen);
    }
    converter.set_path(chosen);
  }
}

}  // namespace
