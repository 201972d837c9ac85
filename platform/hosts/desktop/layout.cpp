#include "platform/hosts/desktop/layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/device/screen.h"

namespace platform::desktop {

int whole_scale(int area_w, int area_h) {
  return std::max(1, std::min(area_w / kScreenWidth, area_h / kScreenHeight));
}

Layout layout_for(int output_w, int output_h) {
  Layout l;
  const int k = std::min(output_w / kScreenWidth, output_h / kScreenHeight);
  if (k >= 1) {
    l.w = kScreenWidth * k;
    l.h = kScreenHeight * k;
  } else {
    // Smaller than the screen: the limiting side fills the area.
    const double s = std::min(static_cast<double>(output_w) / kScreenWidth,
                              static_cast<double>(output_h) / kScreenHeight);
    l.w = std::max(1, static_cast<int>(std::lround(kScreenWidth * std::max(s, 0.0))));
    l.h = std::max(1, static_cast<int>(std::lround(kScreenHeight * std::max(s, 0.0))));
  }
  l.x = (output_w - l.w) / 2;
  l.y = (output_h - l.h) / 2;
  return l;
}

Layout filling_layout(int output_w, int output_h) {
  Layout l;
  const int64_t h =
      std::min<int64_t>(std::max(output_h, 1), static_cast<int64_t>(std::max(output_w, 1)) * 3 / 4);
  l.h = static_cast<int>(std::max<int64_t>(h, 1));
  l.w = static_cast<int>(std::max<int64_t>(h * 4 / 3, 1));
  l.x = (output_w - l.w) / 2;
  l.y = (output_h - l.h) / 2;
  return l;
}

namespace {

int screen_coordinate(double offset, int extent, int pixels) {
  const double v = std::floor(offset * pixels / extent);
  if (!(v >= 0)) return 0;  // negative, or not a number
  if (v >= pixels - 1) return pixels - 1;
  return static_cast<int>(v);
}

}  // namespace

ScreenPoint to_screen(const Layout& layout, double output_x, double output_y) {
  return {screen_coordinate(output_x - layout.x, layout.w, kScreenWidth),
          screen_coordinate(output_y - layout.y, layout.h, kScreenHeight)};
}

}  // namespace platform::desktop
