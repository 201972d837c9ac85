#include "platform/hosts/desktop/spread_scaler.h"

#include <algorithm>
#include <cstring>

#include "platform/device/screen.h"

namespace platform::desktop {
namespace {

// The screen coordinate (of pixels) that output coordinate d of extent shows.
int source_of(int d, int extent, int pixels) {
  const int64_t s = (2 * static_cast<int64_t>(d) + 1) * pixels / (2 * static_cast<int64_t>(extent));
  return static_cast<int>(std::min<int64_t>(s, pixels - 1));
}

}  // namespace

void SpreadScaler::set_size(int w, int h) {
  w = std::max(w, 1);
  h = std::max(h, 1);
  columns_.resize(static_cast<size_t>(w));
  for (int d = 0; d < w; ++d) {
    columns_[static_cast<size_t>(d)] = static_cast<uint16_t>(source_of(d, w, kScreenWidth));
  }
  // Output rows come in screen-row order: the first output row showing row r,
  // or the next screen row's when r is skipped (a picture smaller than the screen).
  rows_.assign(static_cast<size_t>(kScreenHeight) + 1, h);
  for (int d = h - 1; d >= 0; --d) rows_[static_cast<size_t>(source_of(d, h, kScreenHeight))] = d;
  for (int r = kScreenHeight - 1; r >= 0; --r) {
    rows_[static_cast<size_t>(r)] =
        std::min(rows_[static_cast<size_t>(r)], rows_[static_cast<size_t>(r) + 1]);
  }
}

OutputRows SpreadScaler::draw(const uint32_t* picture, int first, int end, uint32_t* out,
                              size_t pitch) const {
  first = std::clamp(first, 0, kScreenHeight);
  end = std::clamp(end, first, kScreenHeight);
  const OutputRows rows{rows_[static_cast<size_t>(first)], rows_[static_cast<size_t>(end)]};
  const size_t w = columns_.size();
  for (int r = first; r < end; ++r) {
    const int top = rows_[static_cast<size_t>(r)];
    const int bottom = rows_[static_cast<size_t>(r) + 1];
    if (top >= bottom) continue;
    const uint32_t* in = picture + static_cast<size_t>(r) * kScreenWidth;
    uint32_t* line = out + static_cast<size_t>(top) * pitch;
    for (size_t d = 0; d < w; ++d) line[d] = in[columns_[d]];
    for (int y = top + 1; y < bottom; ++y) {
      std::memcpy(out + static_cast<size_t>(y) * pitch, line, w * sizeof(uint32_t));
    }
  }
  return rows;
}

}  // namespace platform::desktop
