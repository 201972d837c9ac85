// The video memory's writes, palette hardware and the machine's one screen.
#include "platform/device/screen.h"

#include <cstring>

namespace platform {

namespace {

// The sixteen colours a PC's display shows at power-on, as 6-bit levels.
constexpr Rgb6 kPowerOnColours[kColours] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
    {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
};

}  // namespace

// The pixel count is left as it is: the timer paces by its growth, so it never
// goes back, not even at power-on.
void Screen::power_on() {
  pixels_.fill(0);
  for (int i = 0; i < kColours; ++i)
    index_to_hardware_[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
  hardware_.fill(Rgb6{0, 0, 0});
  for (int n = 0; n < kColours; ++n) hardware_[static_cast<size_t>(n)] = kPowerOnColours[n];
  mark_all_dirty();
}

void Screen::fill_span(int y, int x0, int x1, uint8_t colour) {
  if (x1 < x0) return;
  std::memset(&pixels_[index(x0, y)], colour & 15u, static_cast<size_t>(x1 - x0 + 1));
  dirty_rows_.set(static_cast<size_t>(y));
  pixels_written_ += static_cast<uint64_t>(x1 - x0 + 1);
}

// Rows first, marks after: the loop is then the memsets alone.
void Screen::fill_rect(int x0, int y0, int x1, int y1, uint8_t colour) {
  if (x1 < x0 || y1 < y0) return;
  const auto width = static_cast<size_t>(x1 - x0 + 1);
  const int value = colour & 15;
  uint8_t* p = &pixels_[index(x0, y0)];
  for (int y = y0; y <= y1; ++y, p += kScreenWidth) std::memset(p, value, width);
  dirty_rows_.set_run(static_cast<size_t>(y0), static_cast<size_t>(y1));
  pixels_written_ += static_cast<uint64_t>(width) * static_cast<uint64_t>(y1 - y0 + 1);
}

void Screen::mark_written(int y0, int y1, uint64_t pixel_count) {
  pixels_written_ += pixel_count;
  if (y1 >= y0) dirty_rows_.set_run(static_cast<size_t>(y0), static_cast<size_t>(y1));
}

uint8_t* Screen::row_for_write(int y, int pixel_count) {
  dirty_rows_.set(static_cast<size_t>(y));
  if (pixel_count > 0) pixels_written_ += static_cast<uint64_t>(pixel_count);
  return &pixels_[index(0, y)];
}

void Screen::set_hardware_colour(int n, Rgb6 c) {
  if (n < 0 || n >= kHardwareColours) return;
  hardware_[static_cast<size_t>(n)] =
      Rgb6{static_cast<uint8_t>(c.r & 63u), static_cast<uint8_t>(c.g & 63u),
           static_cast<uint8_t>(c.b & 63u)};
  palette_changed_ = true;
}

void Screen::map_index(int i, int n) {
  if (i < 0 || i >= kColours || n < 0 || n >= kHardwareColours) return;
  index_to_hardware_[static_cast<size_t>(i)] = static_cast<uint8_t>(n);
  palette_changed_ = true;
}

std::array<Rgb8, kColours> Screen::palette_rgb8() const {
  std::array<Rgb8, kColours> out{};
  for (int i = 0; i < kColours; ++i) out[static_cast<size_t>(i)] = expand6(colour_of_index(i));
  return out;
}

Screen& screen() {
  static Screen& the_screen = *[] {
    static Screen s;
    s.power_on();
    return &s;
  }();
  return the_screen;
}

}  // namespace platform
