#include "bench/support/midpoint_peer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

MidpointPeer::MidpointPeer(int left, int top, int right, int bottom)
    : left_(left), top_(top), right_(right), bottom_(bottom) {}

void MidpointPeer::clear(uint8_t colour) {
  const auto width = static_cast<size_t>(right_ - left_ + 1);
  for (int y = top_; y <= bottom_; ++y)
    std::memset(&pixels_[static_cast<size_t>(y * kWidth + left_)], colour, width);
}

void MidpointPeer::plot(int x, int y, uint8_t colour) {
  if (x >= left_ && x <= right_ && y >= top_ && y <= bottom_)
    pixels_[static_cast<size_t>(y * kWidth + x)] = colour;
}

bool MidpointPeer::reaches(int cx, int cy, int r) const {
  if (r < 0) return false;
  if (cx + r < left_ || cx - r > right_ || cy + r < top_ || cy - r > bottom_) return false;
  // Every outline point has x² + y² ≥ r² − r: a viewport whose farthest corner
  // is nearer lies in the hole.
  const int64_t dx = std::max(std::abs(left_ - cx), std::abs(right_ - cx));
  const int64_t dy = std::max(std::abs(top_ - cy), std::abs(bottom_ - cy));
  return dx * dx + dy * dy >= int64_t{r} * r - r;
}

void MidpointPeer::circle(int cx, int cy, int r, uint8_t colour) {
  if (!reaches(cx, cy, r)) return;
  if (r == 0) return plot(cx, cy, colour);
  const auto w = static_cast<unsigned>(right_ - left_), h = static_cast<unsigned>(bottom_ - top_);
  const auto put = [&](int x, int y) {
    if (static_cast<unsigned>(x - left_) <= w && static_cast<unsigned>(y - top_) <= h)
      pixels_[static_cast<size_t>(y * kWidth + x)] = colour;
  };
  int x = 0, y = r, d = 1 - r;
  while (x <= y) {
    put(cx + x, cy + y);
    put(cx - x, cy + y);
    put(cx + x, cy - y);
    put(cx - x, cy - y);
    put(cx + y, cy + x);
    put(cx - y, cy + x);
    put(cx + y, cy - x);
    put(cx - y, cy - x);
    if (d < 0) {
      d += 2 * x + 3;
    } else {
      d += 2 * (x - y) + 5;
      --y;
    }
    ++x;
  }
}
