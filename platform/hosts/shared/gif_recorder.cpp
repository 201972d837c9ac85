// Animated GIF recordings through giflib. Each frame after the first is
// written as the rectangle that changed, over the picture before it.
#include "platform/hosts/shared/gif_recorder.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace platform {
namespace {

constexpr uint64_t kCentisecondNs = 10'000'000;
constexpr uint64_t kLeastHoldCs = 2;
constexpr size_t kPixels = static_cast<size_t>(kScreenWidth) * kScreenHeight;

struct ColourMap {
  explicit ColourMap(const std::array<Rgb8, kColours>& palette) {
    GifColorType colours[kColours];
    for (size_t i = 0; i < palette.size(); ++i)
      colours[i] = {palette[i].r, palette[i].g, palette[i].b};
    map = GifMakeMapObject(kColours, colours);
  }
  ~ColourMap() { GifFreeMapObject(map); }
  ColourMap(const ColourMap&) = delete;
  ColourMap& operator=(const ColourMap&) = delete;
  ColorMapObject* map;
};

struct Box {
  int left = kScreenWidth, top = kScreenHeight, right = -1, bottom = -1;
  bool empty() const { return right < left; }
};

// The rectangle in which two pictures differ.
Box changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  Box box;
  for (int y = 0; y < kScreenHeight; ++y) {
    const uint8_t* ra = &a[static_cast<size_t>(y) * kScreenWidth];
    const uint8_t* rb = &b[static_cast<size_t>(y) * kScreenWidth];
    if (std::equal(ra, ra + kScreenWidth, rb)) continue;
    int l = 0;
    while (ra[l] == rb[l]) ++l;
    int r = kScreenWidth - 1;
    while (ra[r] == rb[r]) --r;
    box.left = std::min(box.left, l);
    box.right = std::max(box.right, r);
    box.top = std::min(box.top, y);
    box.bottom = y;
  }
  return box;
}

}  // namespace

GifRecorder::~GifRecorder() {
  std::string ignored;
  if (recording()) stop(start_ns_ + centiseconds_written_ * kCentisecondNs, ignored);
}

void GifRecorder::set_error(const std::string& what) {
  if (error_.empty()) error_ = path_ + ": " + what;
}

bool GifRecorder::start(const std::string& path, const uint8_t* pixels,
                        const std::array<Rgb8, kColours>& palette, uint64_t at_ns,
                        std::string& error) {
  // Opened here rather than by giflib, so the file gets the usual permissions.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) {
    error = path + ": cannot be written";
    return false;
  }
  int code = 0;
  GifFileType* gif = EGifOpenFileHandle(fd, &code);
  if (gif == nullptr) {
    ::close(fd);
    error = path + ": cannot be written (" + GifErrorString(code) + ")";
    return false;
  }
  gif_ = gif;
  path_ = path;
  error_.clear();
  start_ns_ = at_ns;
  centiseconds_written_ = 0;
  have_written_ = false;
  global_palette_ = palette;
  pending_.assign(pixels, pixels + kPixels);
  pending_palette_ = palette;
  written_.assign(kPixels, 0);

  EGifSetGifVersion(gif_, true);
  {
    const ColourMap map(global_palette_);
    if (EGifPutScreenDesc(gif_, kScreenWidth, kScreenHeight, 8, 0, map.map) == GIF_ERROR) {
      set_error("cannot be written");
    }
  }
  // Played in a loop.
  static const GifByteType kNetscape[] = "NETSCAPE2.0";
  static const GifByteType kLoop[] = {1, 0, 0};
  if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
      EGifPutExtensionBlock(gif_, 11, kNetscape) == GIF_ERROR ||
      EGifPutExtensionBlock(gif_, 3, kLoop) == GIF_ERROR ||
      EGifPutExtensionTrailer(gif_) == GIF_ERROR) {
    set_error("cannot be written");
  }
  return true;
}

// Writes the pending frame, held on screen until until_ns.
void GifRecorder::write_pending(uint64_t until_ns) {
  const uint64_t total_cs = until_ns > start_ns_ ? (until_ns - start_ns_) / kCentisecondNs : 0;
  const uint64_t delay = total_cs > centiseconds_written_ ? total_cs - centiseconds_written_ : 0;
  centiseconds_written_ += delay;
  if (!error_.empty()) return;

  const bool new_palette = !have_written_ || pending_palette_ != written_palette_;
  Box box;
  if (new_palette) {
    box = {0, 0, kScreenWidth - 1, kScreenHeight - 1};
  } else {
    box = changed(pending_, written_);
    if (box.empty()) box = {0, 0, 0, 0};
  }

  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;
  control.UserInputFlag = false;
  control.DelayTime = static_cast<int>(std::min<uint64_t>(delay, 65535));
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  EGifGCBToExtension(&control, extension);
  if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_ERROR) {
    set_error("cannot be written");
    return;
  }

  const int width = box.right - box.left + 1;
  const int height = box.bottom - box.top + 1;
  const bool local = pending_palette_ != global_palette_;
  const ColourMap map(pending_palette_);
  if (EGifPutImageDesc(gif_, box.left, box.top, width, height, false, local ? map.map : nullptr) ==
      GIF_ERROR) {
    set_error("cannot be written");
    return;
  }
  for (int y = box.top; y <= box.bottom; ++y) {
    uint8_t* row = &pending_[static_cast<size_t>(y) * kScreenWidth + static_cast<size_t>(box.left)];
    if (EGifPutLine(gif_, row, width) == GIF_ERROR) {
      set_error("cannot be written");
      return;
    }
  }
  written_ = pending_;
  written_palette_ = pending_palette_;
  have_written_ = true;
}

void GifRecorder::add_frame(const uint8_t* pixels, const std::array<Rgb8, kColours>& palette,
                            uint64_t at_ns) {
  if (!recording()) return;
  // A frame that looks like the one on screen changes nothing.
  if (std::equal(pixels, pixels + kPixels, pending_.begin()) && palette == pending_palette_) {
    return;
  }
  // A frame replaced before it was held for kLeastHoldCs gives its place to the
  // new one: viewers hold shorter frames for far longer than asked, which would
  // slow the recording down.
  const uint64_t total_cs = at_ns > start_ns_ ? (at_ns - start_ns_) / kCentisecondNs : 0;
  if (total_cs >= centiseconds_written_ + kLeastHoldCs) write_pending(at_ns);
  pending_.assign(pixels, pixels + kPixels);
  pending_palette_ = palette;
}

bool GifRecorder::stop(uint64_t at_ns, std::string& error) {
  if (!recording()) return true;
  write_pending(at_ns);
  int code = 0;
  if (EGifCloseFile(gif_, &code) == GIF_ERROR) set_error("cannot be completed");
  gif_ = nullptr;
  if (!error_.empty()) {
    error = error_;
    std::remove(path_.c_str());
    return false;
  }
  return true;
}

}  // namespace platform
