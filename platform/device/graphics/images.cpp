// Screen images: a block holds its width and height as two 16-bit counts, then
// one colour index per pixel, row by row. A block is only ever read or written
// within the size its header gives, and no block is larger than 65535 bytes.
#include <algorithm>
#include <cstring>

#include "platform/device/graphics/state.h"

using namespace platform::gfx;

namespace {

constexpr int64_t kHeaderBytes = 2 * sizeof(uint16_t);
constexpr int64_t kLargestBlock = 0xFFFF;

// Width and height of the rectangle between two corners in any order.
struct Extent {
  int64_t left, top, width, height;
};

Extent extent(int left, int top, int right, int bottom) {
  const int64_t x0 = std::min(left, right), y0 = std::min(top, bottom);
  return {x0, y0, int64_t{std::max(left, right)} - x0 + 1, int64_t{std::max(top, bottom)} - y0 + 1};
}

int64_t block_bytes(int64_t width, int64_t height) {
  // Either side beyond the largest block makes the product meaningless.
  if (width > kLargestBlock || height > kLargestBlock) return kLargestBlock + 1;
  return kHeaderBytes + width * height;
}

}  // namespace

uint16_t imagesize(int left, int top, int right, int bottom) {
  const Extent e = extent(left, top, right, bottom);
  const int64_t bytes = block_bytes(e.width, e.height);
  return bytes > kLargestBlock ? 0 : static_cast<uint16_t>(bytes);
}

// Pixels off the screen are stored as 0; the viewport's clipping does not apply.
void getimage(int left, int top, int right, int bottom, void* block) {
  const Extent e = extent(left, top, right, bottom);
  if (block == nullptr || block_bytes(e.width, e.height) > kLargestBlock) return;
  auto* out = static_cast<uint8_t*>(block);
  const uint16_t size[2] = {static_cast<uint16_t>(e.width), static_cast<uint16_t>(e.height)};
  std::memcpy(out, size, sizeof size);
  out += kHeaderBytes;
  const platform::Screen& s = platform::screen();
  for (int64_t row = 0; row < e.height; ++row, out += e.width) {
    std::memset(out, 0, static_cast<size_t>(e.width));
    const int64_t y = screen_y(0) + e.top + row;
    if (y < 0 || y >= platform::kScreenHeight) continue;
    const int64_t x0 = std::max<int64_t>(screen_x(0) + e.left, 0);
    const int64_t x1 =
        std::min<int64_t>(screen_x(0) + e.left + e.width - 1, platform::kScreenWidth - 1);
    if (x0 > x1) continue;
    std::memcpy(out + (x0 - screen_x(0) - e.left), s.row(static_cast<int>(y)) + x0,
                static_cast<size_t>(x1 - x0 + 1));
  }
}

void putimage(int left, int top, const void* block, int op) {
  if (!ready() || block == nullptr) return;
  const auto* in = static_cast<const uint8_t*>(block);
  uint16_t size[2];
  std::memcpy(size, in, sizeof size);
  const int64_t width = size[0], height = size[1];
  if (width == 0 || height == 0 || block_bytes(width, height) > kLargestBlock) return;
  in += kHeaderBytes;

  const Clip c = clip();
  const int64_t x_first = screen_x(left), y_first = screen_y(top);
  const int64_t x0 = std::max<int64_t>(x_first, c.left),
                x1 = std::min<int64_t>(x_first + width - 1, c.right);
  const int64_t y0 = std::max<int64_t>(y_first, c.top),
                y1 = std::min<int64_t>(y_first + height - 1, c.bottom);
  if (x0 > x1 || y0 > y1) return;
  const int count = static_cast<int>(x1 - x0 + 1);
  for (int64_t y = y0; y <= y1; ++y) {
    const uint8_t* from = in + (y - y_first) * width + (x0 - x_first);
    uint8_t* to = platform::screen().row_for_write(static_cast<int>(y), count) + x0;
    if (op == PUT_XOR)
      for (int i = 0; i < count; ++i) to[i] = static_cast<uint8_t>((to[i] ^ from[i]) & 15u);
    else
      for (int i = 0; i < count; ++i) to[i] = static_cast<uint8_t>(from[i] & 15u);
  }
}
