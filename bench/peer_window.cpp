// The desktop window's peer: a bare SDL window of the same size presenting the
// frames of a lesson's GIF, each 640 × 480 indices converted into the window's
// framebuffer at a whole scale by a plain loop, only the rows that changed
// since the frame before, at the rate ours presents (60 a second unless told),
// and waking 20 times a second while it waits, as ours does. Nothing else: no
// program, no machine, no toolkit. What the window itself costs.
//
// Usage: peer_window wait|animate GIF WIDTH HEIGHT [PRESENTS_PER_SECOND]
//   wait:    the first frame shown, then waiting for events
//   animate: the frames one a present, round and round
#include <SDL.h>
#include <gif_lib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr size_t kPixels = size_t{kWidth} * kHeight;
constexpr uint64_t kRefreshNs = 16'666'667;
constexpr uint32_t kIdleWaitMs = 50;

// A frame's indices and the band of rows that differ from the frame before.
struct Frame {
  std::vector<uint8_t> indices;
  int first = 0, end = 0;
};

struct Colour {
  uint8_t r, g, b;
};

// Every image of the GIF laid over the one before (transparent pixels keep
// what was there), the palette of the first.
bool load_frames(const char* path, std::vector<Frame>& frames, std::vector<Colour>& palette) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path, &error);
  if (gif == nullptr) return false;
  if (DGifSlurp(gif) != GIF_OK || gif->SColorMap == nullptr || gif->ImageCount == 0) {
    DGifCloseFile(gif, &error);
    return false;
  }
  for (int i = 0; i < gif->SColorMap->ColorCount; ++i) {
    const GifColorType& c = gif->SColorMap->Colors[i];
    palette.push_back(Colour{c.Red, c.Green, c.Blue});
  }
  std::vector<uint8_t> canvas(kPixels, 0);
  for (int n = 0; n < gif->ImageCount; ++n) {
    const SavedImage& image = gif->SavedImages[n];
    GraphicsControlBlock control{};
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif, n, &control);
    const GifImageDesc& d = image.ImageDesc;
    for (int y = 0; y < d.Height; ++y) {
      for (int x = 0; x < d.Width; ++x) {
        const int cx = d.Left + x, cy = d.Top + y;
        if (cx < 0 || cx >= kWidth || cy < 0 || cy >= kHeight) continue;
        const uint8_t index =
            image.RasterBits[static_cast<size_t>(y) * static_cast<size_t>(d.Width) +
                             static_cast<size_t>(x)];
        if (index == control.TransparentColor) continue;
        canvas[static_cast<size_t>(cy) * kWidth + static_cast<size_t>(cx)] = index;
      }
    }
    frames.push_back(Frame{canvas, 0, kHeight});
  }
  DGifCloseFile(gif, &error);
  // Round and round: the first frame follows the last.
  for (size_t n = 0; n < frames.size(); ++n) {
    const Frame& before = frames[(n + frames.size() - 1) % frames.size()];
    Frame& f = frames[n];
    f.first = kHeight;
    f.end = 0;
    for (int y = 0; y < kHeight; ++y) {
      const size_t at = static_cast<size_t>(y) * kWidth;
      if (std::memcmp(&f.indices[at], &before.indices[at], kWidth) == 0) continue;
      f.first = std::min(f.first, y);
      f.end = y + 1;
    }
  }
  return true;
}

// The GIF's first image alone, read line by line: what the first frame needs,
// without decoding the others first.
bool load_first_frame(const char* path, std::vector<Frame>& frames, std::vector<Colour>& palette) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path, &error);
  if (gif == nullptr) return false;
  bool read = false;
  GifRecordType record = UNDEFINED_RECORD_TYPE;
  while (!read && DGifGetRecordType(gif, &record) == GIF_OK && record != TERMINATE_RECORD_TYPE) {
    if (record == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif, &code, &block) != GIF_OK) break;
      while (block != nullptr)
        if (DGifGetExtensionNext(gif, &block) != GIF_OK) break;
      continue;
    }
    if (record != IMAGE_DESC_RECORD_TYPE || DGifGetImageDesc(gif) != GIF_OK) break;
    const GifImageDesc& d = gif->Image;
    if (d.Left != 0 || d.Top != 0 || d.Width != kWidth || d.Height != kHeight || d.Interlace ||
        gif->SColorMap == nullptr)
      break;
    Frame f{std::vector<uint8_t>(kPixels), 0, kHeight};
    read = true;
    for (int y = 0; y < kHeight && read; ++y)
      read = DGifGetLine(gif, &f.indices[static_cast<size_t>(y) * kWidth], kWidth) == GIF_OK;
    if (!read) break;
    for (int i = 0; i < gif->SColorMap->ColorCount; ++i) {
      const GifColorType& c = gif->SColorMap->Colors[i];
      palette.push_back(Colour{c.Red, c.Green, c.Blue});
    }
    frames.push_back(std::move(f));
  }
  DGifCloseFile(gif, &error);
  return read;
}

// Rows first to end − 1 of a frame into a 32-bit framebuffer at a whole scale,
// centred as ours centres the screen.
void draw_rows(SDL_Surface* surface, const Frame& f, const uint32_t (&words)[256], int first,
               int end) {
  const int scale = std::max(1, std::min(surface->w / kWidth, surface->h / kHeight));
  const int left = (surface->w - kWidth * scale) / 2, top = (surface->h - kHeight * scale) / 2;
  const auto pitch = static_cast<size_t>(surface->pitch) / 4;
  auto* base = static_cast<uint32_t*>(surface->pixels);
  const auto k = static_cast<size_t>(scale);
  for (int y = first; y < end; ++y) {
    uint32_t* out = base + static_cast<size_t>(top + y * scale) * pitch + static_cast<size_t>(left);
    const uint8_t* in = &f.indices[static_cast<size_t>(y) * kWidth];
    for (size_t x = 0; x < kWidth; ++x)
      for (size_t j = 0; j < k; ++j) out[x * k + j] = words[in[x]];
    for (size_t i = 1; i < k; ++i) std::memcpy(out + i * pitch, out, kWidth * k * sizeof *out);
  }
}

uint64_t now_ns() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 && argc != 6) {
    std::fprintf(stderr,
                 "usage: peer_window wait|animate GIF WIDTH HEIGHT [PRESENTS_PER_SECOND]\n");
    return 2;
  }
  const bool animate = std::string(argv[1]) == "animate";
  const double rate = argc == 6 ? std::atof(argv[5]) : 60.0;
  const uint64_t interval_ns =
      rate >= 1 && rate <= 1000 ? static_cast<uint64_t>(1e9 / rate) : kRefreshNs;
  // Waiting shows the first frame alone; animating reads every frame first.
  std::vector<Frame> frames;
  std::vector<Colour> palette;
  if (!(animate ? load_frames(argv[2], frames, palette)
                : load_first_frame(argv[2], frames, palette))) {
    std::fprintf(stderr, "peer_window: cannot read %s\n", argv[2]);
    return 1;
  }
  // The framebuffer of the window itself, as ours asks for it.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "peer_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window =
      SDL_CreateWindow("bare SDL window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       std::atoi(argv[3]), std::atoi(argv[4]), SDL_WINDOW_RESIZABLE);
  SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
  if (surface == nullptr || surface->format->BytesPerPixel != 4) {
    std::fprintf(stderr, "peer_window: no 32-bit framebuffer: %s\n", SDL_GetError());
    return 1;
  }
  uint32_t words[256] = {};
  for (size_t i = 0; i < palette.size(); ++i)
    words[i] = SDL_MapRGB(surface->format, palette[i].r, palette[i].g, palette[i].b);

  draw_rows(surface, frames[0], words, 0, kHeight);
  SDL_UpdateWindowSurface(window);

  size_t shown = 0;
  uint64_t next = now_ns() + interval_ns;
  for (bool open = true; open;) {
    uint32_t wait_ms = kIdleWaitMs;
    if (animate) {
      const uint64_t now = now_ns();
      wait_ms = next > now ? static_cast<uint32_t>((next - now + 999'999) / 1'000'000) : 0;
    }
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(wait_ms)) != 0) {
      do {
        if (event.type == SDL_QUIT) open = false;
      } while (SDL_PollEvent(&event) != 0);
    }
    if (!animate || now_ns() < next) continue;
    next += interval_ns;
    shown = (shown + 1) % frames.size();
    const Frame& f = frames[shown];
    if (f.end <= f.first) continue;
    surface = SDL_GetWindowSurface(window);
    if (surface == nullptr) continue;
    draw_rows(surface, f, words, f.first, f.end);
    const int scale = std::max(1, std::min(surface->w / kWidth, surface->h / kHeight));
    const SDL_Rect rows{(surface->w - kWidth * scale) / 2,
                        (surface->h - kHeight * scale) / 2 + f.first * scale, kWidth * scale,
                        (f.end - f.first) * scale};
    SDL_UpdateWindowSurfaceRects(window, &rows, 1);
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
