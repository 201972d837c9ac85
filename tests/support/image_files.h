// Pictures the program wrote, decoded as a viewer shows them: RGB triples, row
// by row from the top left.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace test_images {

using Rgb = std::vector<uint8_t>;

struct Png {
  bool complete = false;  // decoded to its last row
  int width = 0, height = 0;
  int bit_depth = 0, colour_type = 0;  // as the header gives them
  int palette_size = 0;
  Rgb rgb;
};

Png read_png(const std::string& path);

// Where a frame of a GIF lies, how long it stays, and whether it brings its
// own colours.
struct GifFrame {
  int left = 0, top = 0, width = 0, height = 0, delay_cs = 0;
  bool local_colours = false;
};

struct Gif {
  bool complete = false;  // every frame decoded
  int width = 0, height = 0, frames = 0;
  std::vector<GifFrame> layout;  // one for each frame
};

// Called once a frame with the picture after it (the frame laid over the ones
// before, its transparent pixels keeping what was there) and its delay.
using EachFrame = std::function<void(const Rgb& canvas, int delay_cs)>;

Gif read_gif(const std::string& path, const EachFrame& each_frame = nullptr);

}  // namespace test_images
