// The peer the device's frames are measured against: a hand-written midpoint
// circle drawer into a plain 640 × 480 byte buffer, as a program of its own
// would draw the animation's frame without a device between. Circles are
// dropped when their box misses the viewport or the viewport lies inside their
// hole; the others are walked whole, each point tested against the viewport.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class MidpointPeer {
 public:
  static constexpr int kWidth = 640, kHeight = 480;

  // The viewport in screen pixels, corners inclusive.
  MidpointPeer(int left, int top, int right, int bottom);

  void clear(uint8_t colour);
  void plot(int x, int y, uint8_t colour);  // screen pixels
  void circle(int cx, int cy, int r, uint8_t colour);

  // Whether a circle can touch the viewport, the test the peer culls by.
  bool reaches(int cx, int cy, int r) const;
  uint8_t pixel(int x, int y) const { return pixels_[static_cast<size_t>(y * kWidth + x)]; }
  const uint8_t* pixels() const { return pixels_.data(); }

 private:
  int left_, top_, right_, bottom_;
  std::array<uint8_t, kWidth * kHeight> pixels_{};
};
