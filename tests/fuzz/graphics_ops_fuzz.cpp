// The graphics device fed any sequence of operations with any 16-bit
// arguments: no pixel outside the clip rectangle changes, nothing changes while
// the device is closed, image blocks are only written within their size (the
// address checks watch every block, allocated to its exact size), and a pixel
// read is always a colour index.
//
// Input: one byte picks the operation, the 16-bit arguments follow.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/api/graphics.h"
#include "platform/device/screen.h"
#include "platform/hosts/headless/headless_host.h"
#include "platform/machine/power.h"

namespace {

using Pixels = std::array<uint8_t, platform::kScreenWidth * platform::kScreenHeight>;

[[noreturn]] void fail(const char* what, int op) {
  std::fprintf(stderr, "graphics_ops_fuzz: %s (operation %d)\n", what, op);
  std::abort();
}

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool done() const { return at_ >= size_; }
  uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  int arg() {
    const auto lo = static_cast<uint16_t>(byte());
    const auto hi = static_cast<uint16_t>(byte());
    return static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

void snapshot(Pixels& out) {
  const platform::Screen& s = platform::screen();
  for (int y = 0; y < platform::kScreenHeight; ++y) {
    std::memcpy(&out[static_cast<size_t>(y) * platform::kScreenWidth], s.row(y),
                platform::kScreenWidth);
  }
}

// The rectangle drawing may touch: the viewport cut to the screen, or the whole
// screen with clipping off.
struct Rect {
  int left, top, right, bottom;
};
Rect allowed() {
  const platform::Viewport v = platform::current_viewport();
  if (!v.clip) return {0, 0, platform::kScreenWidth - 1, platform::kScreenHeight - 1};
  return {std::max(v.left, 0), std::max(v.top, 0), std::min(v.right, platform::kScreenWidth - 1),
          std::min(v.bottom, platform::kScreenHeight - 1)};
}

// Kept out of the coverage feedback: it is the check, not the code under test.
__attribute__((no_sanitize("coverage", "address"))) bool outside_unchanged(const Pixels& before,
                                                                           const Rect& r) {
  const platform::Screen& s = platform::screen();
  for (int y = 0; y < platform::kScreenHeight; ++y) {
    const uint8_t* now = s.row(y);
    const uint8_t* was = &before[static_cast<size_t>(y) * platform::kScreenWidth];
    for (int x = 0; x < platform::kScreenWidth; ++x) {
      const bool inside = x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
      if (!inside && now[x] != was[x]) return false;
    }
  }
  return true;
}

struct Block {
  std::unique_ptr<uint8_t[]> bytes;
  size_t size = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::power_on(std::make_unique<platform::HeadlessHost>());
  int driver = GRAPHICS_DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  bool open = graphresult() == GRAPHICS_OK;

  Reader in(data, size);
  std::array<Block, 4> blocks;
  static Pixels before;
  while (!in.done()) {
    const int op = in.byte() % 20;
    const Rect clip = allowed();
    snapshot(before);
    bool draws = true;
    switch (op) {
      case 0: {
        const int l = in.arg(), t = in.arg(), r = in.arg(), b = in.arg();
        setviewport(l, t, r, b, in.byte() & 1);
        draws = false;
        break;
      }
      case 1:
        setcolor(in.arg());
        break;
      case 2: {
        const int pattern = in.arg();
        setfillstyle(pattern, in.arg());
        break;
      }
      case 3: {
        const int l = in.arg(), t = in.arg(), r = in.arg();
        bar(l, t, r, in.arg());
        break;
      }
      case 4: {
        const int l = in.arg(), t = in.arg(), r = in.arg();
        rectangle(l, t, r, in.arg());
        break;
      }
      case 5: {
        const int x1 = in.arg(), y1 = in.arg(), x2 = in.arg();
        line(x1, y1, x2, in.arg());
        break;
      }
      case 6: {
        const int x = in.arg(), y = in.arg();
        circle(x, y, in.arg());
        break;
      }
      case 7: {
        const int x = in.arg(), y = in.arg(), a0 = in.arg(), a1 = in.arg();
        pieslice(x, y, a0, a1, in.arg());
        break;
      }
      case 8: {
        const int x = in.arg(), y = in.arg();
        floodfill(x, y, in.arg());
        break;
      }
      case 9: {
        const int x = in.arg(), y = in.arg();
        putpixel(x, y, in.arg());
        break;
      }
      case 10: {
        const int x = in.arg();
        if (getpixel(x, in.arg()) > 15) fail("a pixel read beyond the colour indices", op);
        break;
      }
      case 11: {
        const int x = in.arg(), y = in.arg();
        char text[17] = {};
        const size_t length = in.byte() % 17;
        for (size_t i = 0; i < length; ++i) text[i] = static_cast<char>(in.byte());
        outtextxy(x, y, text);
        break;
      }
      case 12: {
        const int n = in.arg(), r = in.arg(), g = in.arg();
        setrgbpalette(n, r, g, in.arg());
        break;
      }
      case 13: {
        const int i = in.arg();
        setpalette(i, in.arg());
        break;
      }
      case 14: {
        const int l = in.arg(), t = in.arg(), r = in.arg(), b = in.arg();
        Block& block = blocks[in.byte() % blocks.size()];
        const uint16_t bytes = imagesize(l, t, r, b);
        if (bytes == 0) break;
        block.bytes = std::make_unique<uint8_t[]>(bytes);
        block.size = bytes;
        getimage(l, t, r, b, block.bytes.get());
        uint16_t extent[2];
        std::memcpy(extent, block.bytes.get(), sizeof extent);
        if (size_t{4} + size_t{extent[0]} * extent[1] != bytes)
          fail("a block header that does not fit its size", op);
        break;
      }
      case 15: {
        const int x = in.arg(), y = in.arg();
        const Block& block = blocks[in.byte() % blocks.size()];
        const int how = in.arg();
        if (block.size != 0) putimage(x, y, block.bytes.get(), how);
        break;
      }
      case 16: {
        // Any pixel bytes in a block; its header stays as getimage wrote it.
        Block& block = blocks[in.byte() % blocks.size()];
        const int at = in.arg();
        const uint8_t value = in.byte();
        if (block.size > 4) block.bytes[4 + static_cast<uint16_t>(at) % (block.size - 4)] = value;
        draws = false;
        break;
      }
      case 17:
        closegraph();
        open = false;
        draws = false;
        break;
      case 18:
        initgraph(&driver, &mode, "");
        open = graphresult() == GRAPHICS_OK;
        draws = false;
        break;
      case 19: {
        const int l = in.arg(), t = in.arg(), r = in.arg();
        imagesize(l, t, r, in.arg());
        break;
      }
    }
    if (!draws) continue;
    // A closed device draws nothing at all.
    if (!outside_unchanged(before, open ? clip : Rect{0, 0, -1, -1})) {
      fail(open ? "a pixel outside the clip rectangle changed" : "a closed device drew", op);
    }
  }
  closegraph();
  return 0;
}
