// Animated GIF recordings through giflib. Each frame after the first is
// written as the rectangle that changed, over the picture before it.
#include "platform/hosts/shared/gif_recorder.h"

#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/device/file_replace.h"

namespace platform {
namespace {

constexpr uint64_t kCentisecondNs = 10'000'000;
constexpr uint64_t kLeastHoldCs = 2;
constexpr uint64_t kLongestHoldCs = 65535;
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

// giflib says only that a write failed; errno, cleared before the writes,
// says why (a full disk, the file size limit).
void GifRecorder::write_failed(const char* what) {
  const int reason = errno;
  set_error(reason != 0 ? std::string(what) + " (" + std::strerror(reason) + ")" : what);
}

bool GifRecorder::start(const std::string& path, const uint8_t* pixels,
                        const std::array<Rgb8, kColours>& palette, uint64_t at_ns,
                        std::string& error) {
  auto file = std::make_unique<FileReplacement>();
  std::string reason;
  if (!file->open(path, reason)) {
    error = path + ": cannot be written (" + reason + ")";
    return false;
  }
  // giflib closes the descriptor it is given: it gets a copy.
  const int fd = ::dup(file->descriptor());
  int code = 0;
  GifFileType* gif = fd >= 0 ? EGifOpenFileHandle(fd, &code) : nullptr;
  if (gif == nullptr) {
    if (fd >= 0) ::close(fd);
    error = path + ": cannot be written" +
            (code != 0 ? std::string(" (") + GifErrorString(code) + ")" : "");
    return false;
  }
  file_ = std::move(file);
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

  errno = 0;
  EGifSetGifVersion(gif_, true);
  {
    const ColourMap map(global_palette_);
    if (EGifPutScreenDesc(gif_, kScreenWidth, kScreenHeight, 8, 0, map.map) == GIF_ERROR) {
      write_failed("cannot be written");
    }
  }
  // Played in a loop.
  static const GifByteType kNetscape[] = "NETSCAPE2.0";
  static const GifByteType kLoop[] = {1, 0, 0};
  if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
      EGifPutExtensionBlock(gif_, 11, kNetscape) == GIF_ERROR ||
      EGifPutExtensionBlock(gif_, 3, kLoop) == GIF_ERROR ||
      EGifPutExtensionTrailer(gif_) == GIF_ERROR) {
    write_failed("cannot be written");
  }
  return true;
}

namespace {

// The part of a hold that one frame carries: a GIF delay is at most 65,535 cs,
// and no part is left so short that viewers would stretch it.
uint64_t next_part(uint64_t hold_cs) {
  if (hold_cs <= kLongestHoldCs) return hold_cs;
  if (hold_cs - kLongestHoldCs < kLeastHoldCs) return hold_cs - kLeastHoldCs;
  return kLongestHoldCs;
}

}  // namespace

// Writes the pending frame, held on screen until until_ns. A hold too long for
// one frame goes on in frames of one unchanged pixel.
void GifRecorder::write_pending(uint64_t until_ns) {
  const uint64_t total_cs = until_ns > start_ns_ ? (until_ns - start_ns_) / kCentisecondNs : 0;
  uint64_t hold = total_cs > centiseconds_written_ ? total_cs - centiseconds_written_ : 0;
  centiseconds_written_ += hold;
  if (!error_.empty()) return;
  errno = 0;

  const bool new_palette = !have_written_ || pending_palette_ != written_palette_;
  Box box;
  if (new_palette) {
    box = {0, 0, kScreenWidth - 1, kScreenHeight - 1};
  } else {
    box = changed(pending_, written_);
    if (box.empty()) box = {0, 0, 0, 0};
  }
  do {
    const uint64_t part = next_part(hold);
    if (!put_frame(box.left, box.top, box.right - box.left + 1, box.bottom - box.top + 1, part)) {
      return;
    }
    hold -= part;
    box = {0, 0, 0, 0};
  } while (hold > 0);
  written_ = pending_;
  written_palette_ = pending_palette_;
  have_written_ = true;
}

// A rectangle of the pending frame, shown for delay_cs.
bool GifRecorder::put_frame(int left, int top, int width, int height, uint64_t delay_cs) {
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;
  control.UserInputFlag = false;
  control.DelayTime = static_cast<int>(delay_cs);
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  EGifGCBToExtension(&control, extension);
  if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_ERROR) {
    write_failed("cannot be written");
    return false;
  }

  const bool local = pending_palette_ != global_palette_;
  const ColourMap map(pending_palette_);
  if (EGifPutImageDesc(gif_, left, top, width, height, false, local ? map.map : nullptr) ==
      GIF_ERROR) {
    write_failed("cannot be written");
    return false;
  }
  for (int y = top; y < top + height; ++y) {
    uint8_t* row = &pending_[static_cast<size_t>(y) * kScreenWidth + static_cast<size_t>(left)];
    if (EGifPutLine(gif_, row, width) == GIF_ERROR) {
      write_failed("cannot be written");
      return false;
    }
  }
  return true;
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
  errno = 0;
  if (EGifCloseFile(gif_, &code) == GIF_ERROR) write_failed("cannot be completed");
  gif_ = nullptr;
  std::string reason;
  if (error_.empty() && !file_->commit(reason)) set_error("cannot be completed (" + reason + ")");
  file_.reset();  // an unfinished replacement is removed
  if (!error_.empty()) {
    error = error_;
    return false;
  }
  return true;
}

}  // namespace platform
