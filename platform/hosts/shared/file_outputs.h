// The files a host writes of what it showed: screenshots as PNG and recordings
// as GIF, over the picture last shown (never a screen that may hold a
// half-drawn frame), timed by the machine's clock so that a pause adds
// nothing. A replayed script's file commands land here on every host.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/device/screen.h"
#include "platform/host.h"
#include "platform/hosts/shared/gif_recorder.h"

namespace platform {

struct ShownPicture {
  const uint8_t* pixels;  // kScreenWidth × kScreenHeight colour indices
  const std::array<Rgb8, kColours>* palette;
};

class FileOutputs final {
 public:
  FileOutputs(std::function<ShownPicture()> picture, std::function<uint64_t()> clock);
  ~FileOutputs();

  // Each false with a one-line reason when the file cannot be written.
  bool shot(const std::string& path, std::string& error);
  bool record_start(const std::string& path, std::string& error);
  bool record_stop(std::string& error);
  // A replayed script's file request, carried out by the calls above.
  bool write(const FileRequest& request, std::string& error);

  // A new picture was shown: a running recording takes it.
  void shown();
  bool recording() const { return recorder_ != nullptr; }
  // The running recording can no longer be completed (a full disk).
  bool recording_failing() const { return recorder_ != nullptr && recorder_->failing(); }
  // Completes a running recording; a failure is said on standard error and
  // kept for files_failed().
  void close();
  bool failed() const { return failed_; }

 private:
  std::function<ShownPicture()> picture_;
  std::function<uint64_t()> clock_;
  std::unique_ptr<GifRecorder> recorder_;
  bool failed_ = false;
};

}  // namespace platform
