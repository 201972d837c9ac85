// Animated GIF recordings. Each frame after the first is written as the
// rectangle that changed, over the picture before it.
#include "platform/hosts/shared/gif_recorder.h"

#include <algorithm>

namespace platform {
namespace {

constexpr uint64_t kCentisecondNs = 10'000'000;
constexpr uint64_t kLeastHoldCs = 2;
constexpr uint64_t kLongestHoldCs = 65535;
constexpr size_t kPixels = static_cast<size_t>(kScreenWidth) * kScreenHeight;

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

// False once a write has failed, with the reason kept.
bool GifRecorder::check_writes() {
  if (encoder_->failed()) set_error("cannot be written (" + encoder_->failure() + ")");
  return error_.empty();
}

bool GifRecorder::start(const std::string& path, const uint8_t* pixels,
                        const std::array<Rgb8, kColours>& palette, uint64_t at_ns,
                        std::string& error) {
  auto file = std::make_unique<FileSink>();
  std::string reason;
  if (!file->open(path, reason)) {
    error = path + ": cannot be written (" + reason + ")";
    return false;
  }
  start(*file, path, pixels, palette, at_ns);
  file_ = std::move(file);
  return true;
}

void GifRecorder::start(ByteSink& sink, const std::string& name, const uint8_t* pixels,
                        const std::array<Rgb8, kColours>& palette, uint64_t at_ns) {
  file_.reset();
  encoder_ = std::make_unique<GifEncoder>(sink);
  path_ = name;
  error_.clear();
  start_ns_ = at_ns;
  centiseconds_written_ = 0;
  have_written_ = false;
  global_palette_ = palette;
  pending_.assign(pixels, pixels + kPixels);
  pending_palette_ = palette;
  written_.assign(kPixels, 0);
  const GifColours colours{global_palette_.data(), global_palette_.size()};
  encoder_->header(kScreenWidth, kScreenHeight, colours);
  encoder_->loop_forever();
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
  // The pending picture is replaced before it is looked at again.
  written_.swap(pending_);
  written_palette_ = pending_palette_;
  have_written_ = true;
}

// A rectangle of the pending frame, shown for delay_cs.
bool GifRecorder::put_frame(int left, int top, int width, int height, uint64_t delay_cs) {
  const GifColours local{pending_palette_.data(), pending_palette_.size()};
  GifFrame frame;
  frame.left = static_cast<uint16_t>(left);
  frame.top = static_cast<uint16_t>(top);
  frame.width = static_cast<uint16_t>(width);
  frame.height = static_cast<uint16_t>(height);
  frame.delay_cs = static_cast<uint16_t>(delay_cs);
  frame.local = pending_palette_ != global_palette_ ? &local : nullptr;
  const size_t first = static_cast<size_t>(top) * kScreenWidth + static_cast<size_t>(left);
  encoder_->frame(frame, &pending_[first], kScreenWidth);
  return check_writes();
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
  encoder_->finish();
  check_writes();
  encoder_.reset();
  std::string reason;
  if (file_ && error_.empty() && !file_->commit(reason)) {
    set_error("cannot be completed (" + reason + ")");
  }
  file_.reset();  // an unfinished replacement is removed
  if (!error_.empty()) {
    error = error_;
    return false;
  }
  return true;
}

}  // namespace platform
