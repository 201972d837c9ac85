// The desktop icons: the program's emblem drawn by the program's own routine on
// a headless machine, then taken from its screen and scaled up by whole
// factors, each pixel a square, onto transparent 32, 64, 128 and 256 pixel PNGs.
// Usage: make_icons FOLDER   (writes FOLDER/NxN/apps/sorgenti-e-fronti.png)
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "graph/colori.h"
#include "graph/graph.h"
#include "platform/api/graphics.h"
#include "platform/device/screen.h"
#include "platform/hosts/headless/headless_host.h"
#include "platform/machine/power.h"

namespace {

// The emblem fills the 25 × 25 square to the lower left of the point it is given.
constexpr int kEmblem = 25;
constexpr int kRight = 100, kTop = 100;
constexpr int kLeft = kRight - 29, kUpper = kTop + 5;  // the square's top-left pixel
constexpr uint8_t kBackground = kDarkGrey;             // no colour of the emblem

bool write_icon(const std::string& folder, int size) {
  const int factor = size / kEmblem;
  const int margin = (size - factor * kEmblem) / 2;
  const auto& screen = platform::screen();
  const auto palette = screen.palette_rgb8();
  std::vector<uint8_t> rgba(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 0);
  for (int y = 0; y < factor * kEmblem; ++y) {
    for (int x = 0; x < factor * kEmblem; ++x) {
      const uint8_t index = screen.pixel(kLeft + x / factor, kUpper + y / factor);
      if (index == kBackground) continue;
      const platform::Rgb8 c = palette[index];
      const size_t at = (static_cast<size_t>(margin + y) * static_cast<size_t>(size) +
                         static_cast<size_t>(margin + x)) *
                        4;
      rgba[at] = c.r, rgba[at + 1] = c.g, rgba[at + 2] = c.b, rgba[at + 3] = 255;
    }
  }
  const std::string name = std::to_string(size) + "x" + std::to_string(size);
  const std::filesystem::path dir = std::filesystem::path(folder) / name / "apps";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "sorgenti-e-fronti.png").string();
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(size);
  image.height = static_cast<png_uint_32>(size);
  image.format = PNG_FORMAT_RGBA;
  if (png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) == 0) {
    std::fprintf(stderr, "make_icons: cannot write %s: %s\n", path.c_str(), image.message);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icons FOLDER\n");
    return 2;
  }
  platform::power_on(std::make_unique<platform::HeadlessHost>());
  int driver = GRAPHICS_DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  if (graphresult() != GRAPHICS_OK) {
    std::fprintf(stderr, "make_icons: %s\n", grapherrormsg(graphresult()));
    return 1;
  }
  grafica_palette();
  setfillstyle(FILL_SOLID, kBackground);
  bar(0, 0, 639, 479);
  sigillo(kRight, kTop);
  bool written = true;
  for (const int size : {32, 64, 128, 256}) written = write_icon(argv[1], size) && written;
  closegraph();
  return written ? 0 : 1;
}
