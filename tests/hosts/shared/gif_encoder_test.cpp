// Our GIF encoder against giflib: the same calls give the same bytes, for
// frame sequences that reach every corner of the LZW coder (code widths that
// grow, a table that fills and clears, sub-blocks that end exactly full,
// colour depths from 1 to 8 bits, indices beyond the colour table).
#include "platform/hosts/shared/gif_encoder.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using platform::GifColours;
using platform::GifEncoder;
using platform::GifFrame;
using platform::Rgb8;

struct Picture {
  uint16_t width, height;
  std::vector<uint8_t> pixels;  // width × height indices
};

struct Step {
  uint16_t left, top;
  Picture picture;
  uint16_t delay_cs;
  bool local;  // its own colour table, of the same size as the global one
};

struct Sequence {
  std::string name;
  uint16_t width, height;
  size_t colours;
  std::vector<Step> steps;
};

std::vector<Rgb8> colour_table(size_t count, uint8_t seed) {
  std::vector<Rgb8> table(count);
  for (size_t i = 0; i < count; ++i) {
    table[i] = {static_cast<uint8_t>(i * 7 + seed), static_cast<uint8_t>(i * 13),
                static_cast<uint8_t>(255 - i)};
  }
  return table;
}

Picture make(uint16_t width, uint16_t height, const std::function<uint8_t(int, int)>& pixel) {
  Picture p{width, height, {}};
  p.pixels.resize(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      p.pixels[static_cast<size_t>(y) * width + static_cast<size_t>(x)] = pixel(x, y);
    }
  }
  return p;
}

Picture noise(uint16_t width, uint16_t height, unsigned range, uint32_t seed) {
  std::mt19937 random(seed);
  return make(width, height, [&](int, int) { return static_cast<uint8_t>(random() % range); });
}

std::vector<Sequence> sequences() {
  std::vector<Sequence> s;
  const auto one = [](std::string name, uint16_t w, uint16_t h, size_t colours, Picture p) {
    return Sequence{std::move(name), w, h, colours, {{0, 0, std::move(p), 7, false}}};
  };
  s.push_back(one("one pixel", 1, 1, 16, make(1, 1, [](int, int) { return 5; })));
  s.push_back(
      one("one colour, whole screen", 640, 480, 16, make(640, 480, [](int, int) { return 3; })));
  s.push_back(one("noise fills the table many times", 640, 480, 16, noise(640, 480, 16, 1)));
  s.push_back(one("stripes", 640, 480, 16, make(640, 480, [](int x, int y) {
                    return static_cast<uint8_t>((x / 7 + y) & 15);
                  })));
  s.push_back(one("two colours, 2-bit codes", 200, 100, 2, noise(200, 100, 2, 2)));
  s.push_back(one("four colours", 300, 77, 4, noise(300, 77, 4, 3)));
  s.push_back(one("256 colours", 320, 200, 256, noise(320, 200, 256, 4)));
  s.push_back(one("indices beyond the table are masked", 97, 31, 16, noise(97, 31, 256, 5)));
  s.push_back(one("one column", 1, 480, 16, noise(1, 480, 16, 6)));
  s.push_back(one("one row", 640, 1, 16, noise(640, 1, 3, 7)));
  // Runs of growing length reach every code width before the first clear.
  s.push_back(one("runs", 640, 480, 16, make(640, 480, [](int x, int y) {
                    const int i = y * 640 + x;
                    return static_cast<uint8_t>((i / (1 + i % 97)) & 15);
                  })));
  // Runs up to several rows long between bursts of noise: runs that follow a
  // string of their own pixel, or of others, and the table filling and
  // clearing in the middle of a run.
  s.push_back(one("long runs between noise", 640, 480, 16, [] {
    std::mt19937 random(9);
    Picture p = noise(640, 480, 16, 10);
    for (size_t i = 0; i < p.pixels.size();) {
      const size_t length = 1 + random() % 2000, end = std::min(p.pixels.size(), i + length);
      const auto colour = static_cast<uint8_t>(random() % 3);
      for (; i < end; ++i) p.pixels[i] = colour;
      i += random() % 40;  // noise left between
    }
    return p;
  }()));
  // Sizes around where the data ends exactly at a full sub-block.
  for (uint16_t w = 250; w < 262; ++w) {
    s.push_back(one("width " + std::to_string(w), w, 3, 16, noise(w, 3, 16, w)));
  }

  Sequence animation{"an animation with rectangles and local colours", 640, 480, 16, {}};
  animation.steps.push_back({0, 0, noise(640, 480, 4, 8), 3, false});
  for (uint16_t i = 0; i < 40; ++i) {
    const uint16_t w = static_cast<uint16_t>(1 + i * 13), h = static_cast<uint16_t>(1 + i * 9);
    animation.steps.push_back({static_cast<uint16_t>(i * 7), static_cast<uint16_t>(i * 3),
                               noise(w, h, 16, 100 + i), static_cast<uint16_t>(i * 1700),
                               i % 5 == 4});
  }
  animation.steps.push_back({0, 0, make(1, 1, [](int, int) { return 0; }), 65535, false});
  s.push_back(std::move(animation));
  return s;
}

// giflib 5.2 forgets, without freeing them, the colours of the frame before
// when a frame has none of its own.
void free_last_colours(GifFileType* gif) {
  if (gif->Image.ColorMap == nullptr) return;
  GifFreeMapObject(gif->Image.ColorMap);
  gif->Image.ColorMap = nullptr;
}

int append(GifFileType* gif, const GifByteType* bytes, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
  out->insert(out->end(), bytes, bytes + size);
  return size;
}

ColorMapObject* map_of(const std::vector<Rgb8>& table) {
  std::vector<GifColorType> colours;
  for (const Rgb8& c : table) colours.push_back({c.r, c.g, c.b});
  return GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
}

std::vector<uint8_t> by_giflib(const Sequence& s) {
  std::vector<uint8_t> out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, append, &error);
  EXPECT_NE(gif, nullptr);
  EGifSetGifVersion(gif, true);
  ColorMapObject* global = map_of(colour_table(s.colours, 0));
  ColorMapObject* local = map_of(colour_table(s.colours, 99));
  EGifPutScreenDesc(gif, s.width, s.height, 8, 0, global);
  static const GifByteType kNetscape[] = "NETSCAPE2.0";
  static const GifByteType kLoop[] = {1, 0, 0};
  EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
  EGifPutExtensionBlock(gif, 11, kNetscape);
  EGifPutExtensionBlock(gif, 3, kLoop);
  EGifPutExtensionTrailer(gif);
  for (const Step& step : s.steps) {
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = step.delay_cs;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension);
    const Picture& p = step.picture;
    free_last_colours(gif);
    EGifPutImageDesc(gif, step.left, step.top, p.width, p.height, false,
                     step.local ? local : nullptr);
    std::vector<uint8_t> rows = p.pixels;  // giflib masks the lines it is given
    for (size_t y = 0; y < p.height; ++y) EGifPutLine(gif, &rows[y * p.width], p.width);
  }
  EGifCloseFile(gif, &error);
  GifFreeMapObject(global);
  GifFreeMapObject(local);
  return out;
}

std::vector<uint8_t> by_ours(const Sequence& s) {
  platform::MemorySink sink;
  GifEncoder encoder(sink);
  const std::vector<Rgb8> global = colour_table(s.colours, 0), local = colour_table(s.colours, 99);
  const GifColours global_colours{global.data(), global.size()};
  const GifColours local_colours{local.data(), local.size()};
  encoder.header(s.width, s.height, global_colours);
  encoder.loop_forever();
  for (const Step& step : s.steps) {
    GifFrame frame;
    frame.left = step.left;
    frame.top = step.top;
    frame.width = step.picture.width;
    frame.height = step.picture.height;
    frame.delay_cs = step.delay_cs;
    frame.local = step.local ? &local_colours : nullptr;
    encoder.frame(frame, step.picture.pixels.data(), step.picture.width);
  }
  encoder.finish();
  EXPECT_FALSE(encoder.failed());
  return sink.bytes;
}

TEST(GifEncoder, GivesGiflibsBytes) {
  for (const Sequence& s : sequences()) {
    SCOPED_TRACE(s.name);
    const std::vector<uint8_t> expected = by_giflib(s), ours = by_ours(s);
    ASSERT_EQ(ours.size(), expected.size());
    size_t first = 0;
    while (first < ours.size() && ours[first] == expected[first]) ++first;
    EXPECT_EQ(first, ours.size()) << "the first differing byte";
  }
}

// A sink that refuses: the encoder keeps its reason and drops the rest.
class RefusingSink final : public platform::ByteSink {
 public:
  bool take(const uint8_t*, size_t size, std::string& reason) override {
    offered += size;
    reason = "No space left on device";
    return false;
  }
  size_t offered = 0;
};

TEST(GifEncoder, KeepsTheFirstFailureOfItsSink) {
  RefusingSink sink;
  GifEncoder encoder(sink);
  const std::vector<Rgb8> table = colour_table(16, 0);
  encoder.header(640, 480, {table.data(), table.size()});
  const Picture p = noise(640, 480, 16, 9);
  GifFrame frame;
  frame.width = p.width;
  frame.height = p.height;
  encoder.frame(frame, p.pixels.data(), p.width);
  encoder.frame(frame, p.pixels.data(), p.width);
  encoder.finish();
  EXPECT_TRUE(encoder.failed());
  EXPECT_EQ(encoder.failure(), "No space left on device");
  EXPECT_EQ(sink.offered, GifEncoder::kChunkBytes);  // once, a whole chunk
}

}  // namespace
