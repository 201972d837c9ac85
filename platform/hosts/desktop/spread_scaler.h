// The screen drawn at any size by nearest-neighbour sampling: output pixel d
// of an extent D shows the screen pixel under its centre, floor((2d + 1) S / 2D)
// of S. Every screen pixel then covers n or n + 1 output pixels, spread
// evenly, and to_screen (layout.h) maps each output point back to exactly the
// pixel drawn there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/hosts/desktop/layout.h"

namespace platform::desktop {

struct OutputRows {
  int first = 0, end = 0;  // output rows [first, end) relative to the picture's top
};

class SpreadScaler {
 public:
  // The picture's size in output pixels, at least 1 × 1.
  void set_size(int w, int h);
  int width() const { return static_cast<int>(columns_.size()); }
  int height() const { return rows_.empty() ? 0 : rows_.back(); }

  // Screen rows [first, end) of picture (kScreenWidth words a row) into out,
  // the picture's top-left output pixel, pitch words a row; the output rows
  // written.
  OutputRows draw(const uint32_t* picture, int first, int end, uint32_t* out, size_t pitch) const;

 private:
  std::vector<uint16_t> columns_;  // the screen column each output column shows
  std::vector<int> rows_;          // the first output row of each screen row, and the end
};

}  // namespace platform::desktop
