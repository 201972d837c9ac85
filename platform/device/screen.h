// The emulated video memory: 640 × 480 colour indices and the two-level palette
// (colour index → hardware colour → 6-bit red, green, blue). The graphics device
// and the text console write it; hosts read it to present a frame.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kColours = 16;
constexpr int kHardwareColours = 256;

struct Rgb6 {
  uint8_t r, g, b;  // 0–63 each
};

struct Rgb8 {
  uint8_t r, g, b;
};

constexpr bool operator==(Rgb8 a, Rgb8 b) {
  return a.r == b.r && a.g == b.g && a.b == b.b;
}
constexpr bool operator!=(Rgb8 a, Rgb8 b) {
  return !(a == b);
}

// 6-bit component to 8 bits, round(v × 255 / 63): the one expansion every host
// and every screenshot uses.
constexpr uint8_t expand6(uint8_t v) {
  return static_cast<uint8_t>(((v & 63u) * 255u + 31u) / 63u);
}

constexpr Rgb8 expand6(Rgb6 c) {
  return {expand6(c.r), expand6(c.g), expand6(c.b)};
}

// One bit a row, in 64-bit words, so that a run of rows is marked a word at a
// time.
class RowBits {
 public:
  void set(size_t y) { words_[y >> 6] |= uint64_t{1} << (y & 63u); }
  bool test(size_t y) const { return (words_[y >> 6] >> (y & 63u) & 1u) != 0; }
  // Rows y0..y1 inclusive, y0 ≤ y1.
  void set_run(size_t y0, size_t y1) {
    const size_t first = y0 >> 6, last = y1 >> 6;
    const uint64_t from = ~uint64_t{0} << (y0 & 63u), to = ~uint64_t{0} >> (63u - (y1 & 63u));
    if (first == last) {
      words_[first] |= from & to;
      return;
    }
    words_[first] |= from;
    for (size_t k = first + 1; k < last; ++k) words_[k] = ~uint64_t{0};
    words_[last] |= to;
  }
  bool any() const {
    uint64_t all = 0;
    for (uint64_t w : words_) all |= w;
    return all != 0;
  }
  void set_all() { set_run(0, kRows - 1); }
  void reset() { words_.fill(0); }

 private:
  static constexpr size_t kRows = kScreenHeight;
  std::array<uint64_t, (kRows + 63) / 64> words_{};
};

class Screen {
 public:
  // Power-on state: black pixels, index j showing hardware colour j, the
  // sixteen usual PC colours in hardware colours 0–15.
  void power_on();

  uint8_t pixel(int x, int y) const { return pixels_[index(x, y)]; }
  const uint8_t* row(int y) const { return &pixels_[index(0, y)]; }

  // Unchecked writes: callers have clipped to the screen already.
  void set(int x, int y, uint8_t colour) {
    pixels_[index(x, y)] = static_cast<uint8_t>(colour & 15u);
    dirty_rows_.set(static_cast<size_t>(y));
    ++pixels_written_;
  }
  void fill_span(int y, int x0, int x1, uint8_t colour);           // x0..x1 inclusive
  void fill_rect(int x0, int y0, int x1, int y1, uint8_t colour);  // corners inclusive
  uint8_t* row_for_write(int y, int pixel_count);  // marks the row, counts the pixels
  // For the device's inner loops: pixels written through the raw array are
  // reported afterwards as rows y0..y1 and a count of writes.
  uint8_t* pixels_for_write() { return pixels_.data(); }
  void mark_written(int y0, int y1, uint64_t pixel_count);

  // Palette hardware.
  void set_hardware_colour(int n, Rgb6 c);
  void map_index(int i, int n);  // index i shows hardware colour n
  Rgb6 colour_of_index(int i) const { return hardware_[index_to_hardware_[i & 15]]; }
  std::array<Rgb8, kColours> palette_rgb8() const;

  // Change tracking for presents and for the device's pacing.
  bool row_dirty(int y) const { return dirty_rows_.test(static_cast<size_t>(y)); }
  bool any_dirty() const { return dirty_rows_.any() || palette_changed_; }
  bool palette_changed() const { return palette_changed_; }
  void mark_all_dirty() {
    dirty_rows_.set_all();
    palette_changed_ = true;
  }
  void clear_dirty() {
    dirty_rows_.reset();
    palette_changed_ = false;
  }
  // Every pixel write since the machine started; it never goes back, not even at
  // power-on, so that the timer can charge by its growth.
  uint64_t pixels_written() const { return pixels_written_; }

 private:
  static size_t index(int x, int y) {
    return static_cast<size_t>(y) * kScreenWidth + static_cast<size_t>(x);
  }

  std::array<uint8_t, kScreenWidth * kScreenHeight> pixels_{};
  std::array<uint8_t, kColours> index_to_hardware_{};
  std::array<Rgb6, kHardwareColours> hardware_{};
  RowBits dirty_rows_;
  bool palette_changed_ = true;
  uint64_t pixels_written_ = 0;
};

// The one video memory of the machine.
Screen& screen();

}  // namespace platform
