// An animated GIF of the frames a host shows, each held for its emulated time.
// Delays are whole centiseconds; the remainder is carried to the next frame, so
// the recording never drifts from the run; a hold longer than one GIF frame
// can carry goes on over several. A frame shown for less than two centiseconds
// is left out (common viewers would hold it for ten). A file is written as
// FileReplacement writes it, so a run killed mid-recording leaves the old one;
// the page's recording goes to a sink of its own.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/screen.h"
#include "platform/hosts/shared/byte_sink.h"
#include "platform/hosts/shared/file_sink.h"
#include "platform/hosts/shared/gif_encoder.h"

namespace platform {

class GifRecorder {
 public:
  GifRecorder() = default;
  GifRecorder(const GifRecorder&) = delete;
  GifRecorder& operator=(const GifRecorder&) = delete;
  ~GifRecorder();  // completes the file

  // Opens the file; the first frame is the one on the screen at at_ns.
  bool start(const std::string& path, const uint8_t* pixels,
             const std::array<Rgb8, kColours>& palette, uint64_t at_ns, std::string& error);
  // The same into sink, which must outlive the recording; name heads its errors.
  void start(ByteSink& sink, const std::string& name, const uint8_t* pixels,
             const std::array<Rgb8, kColours>& palette, uint64_t at_ns);
  // A new frame shown from at_ns on (pixels: kScreenWidth × kScreenHeight).
  void add_frame(const uint8_t* pixels, const std::array<Rgb8, kColours>& palette, uint64_t at_ns);
  // Holds the last frame until at_ns and completes the file; false when any
  // write failed.
  bool stop(uint64_t at_ns, std::string& error);
  bool recording() const { return encoder_ != nullptr; }
  // A write has failed: the recording can no longer be completed.
  bool failing() const { return recording() && encoder_->failed(); }

 private:
  void write_pending(uint64_t until_ns);
  bool put_frame(int left, int top, int width, int height, uint64_t delay_cs);
  void set_error(const std::string& what);
  bool check_writes();

  std::unique_ptr<FileSink> file_;  // the file written, until complete
  std::unique_ptr<GifEncoder> encoder_;
  std::string path_;
  std::string error_;
  std::array<Rgb8, kColours> global_palette_{};
  uint64_t start_ns_ = 0;
  uint64_t centiseconds_written_ = 0;
  bool have_written_ = false;
  std::vector<uint8_t> written_;  // the picture the file shows so far
  std::vector<uint8_t> pending_;  // the frame on screen, not yet written
  std::array<Rgb8, kColours> pending_palette_{};
  std::array<Rgb8, kColours> written_palette_{};
};

}  // namespace platform
