#include "platform/hosts/shared/file_outputs.h"

#include <cstdio>
#include <utility>

#include "platform/hosts/shared/observer_files.h"
#include "platform/hosts/shared/png_writer.h"

namespace platform {

FileOutputs::FileOutputs(std::function<ShownPicture()> picture, std::function<uint64_t()> clock)
    : picture_(std::move(picture)), clock_(std::move(clock)) {}

FileOutputs::~FileOutputs() {
  close();
}

bool FileOutputs::shot(const std::string& path, std::string& error) {
  const ShownPicture p = picture_();
  return write_png(path, p.pixels, kScreenWidth, kScreenHeight, *p.palette, error);
}

bool FileOutputs::record_start(const std::string& path, std::string& error) {
  close();
  const ShownPicture p = picture_();
  auto recorder = std::make_unique<GifRecorder>();
  if (!recorder->start(path, p.pixels, *p.palette, clock_(), error)) return false;
  recorder_ = std::move(recorder);
  return true;
}

bool FileOutputs::record_stop(std::string& error) {
  if (!recorder_) return true;
  const bool done = recorder_->stop(clock_(), error);
  recorder_.reset();
  return done;
}

bool FileOutputs::write(const FileRequest& request, std::string& error) {
  switch (request.kind) {
    case FileRequest::Kind::shot:
      return shot(request.path, error);
    case FileRequest::Kind::record:
      return record_start(request.path, error);
    case FileRequest::Kind::record_stop:
      return record_stop(error);
    case FileRequest::Kind::observer_table: {
      if (request.observers == nullptr) {
        error = request.path + ": no observers to write";
        return false;
      }
      std::vector<std::string> written;
      return write_observer_files(request.path, *request.observers, written, error);
    }
  }
  return false;
}

void FileOutputs::shown() {
  if (!recorder_) return;
  const ShownPicture p = picture_();
  recorder_->add_frame(p.pixels, *p.palette, clock_());
}

void FileOutputs::close() {
  if (!recorder_) return;
  std::string error;
  if (!record_stop(error)) {
    std::fputs((error + '\n').c_str(), stderr);
    failed_ = true;
  }
}

}  // namespace platform
