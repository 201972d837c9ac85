#include "platform/hosts/shared/recording_pair.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace platform {
namespace {

std::string file_name_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

RecordingPair::RecordingPair(std::function<ShownPicture()> picture, std::function<uint64_t()> clock)
    : clock_(clock), gif_(std::move(picture), std::move(clock)) {}

bool RecordingPair::start(const std::string& base, std::string& error) {
  gif_path_ = base + ".gif";
  script_path_ = base + ".script";
  started_ns_ = clock_();
  return gif_.record_start(gif_path_, error);
}

bool RecordingPair::stop(const InputLog& log, const std::string& program, std::string& error) {
  const uint64_t stopped = clock_();
  if (!gif_.record_stop(error)) return false;
  const std::string name = file_name_of(script_path_);
  const std::string heading = "# " + name + ": a run recorded in the window. Replayed, it writes " +
                              file_name_of(gif_path_) + " again:\n#   SORGENTI_SCRIPT=" + name +
                              " " + program + "\n";
  return write_text_file(script_path_,
                         script_of_log(log, started_ns_, stopped, file_name_of(gif_path_), heading),
                         error);
}

bool write_text_file(const std::string& path, const std::string& text, std::string& error) {
  const std::string part = path + ".part";
  std::FILE* f = std::fopen(part.c_str(), "wb");
  if (f == nullptr) {
    error = path + ": cannot be written (" + std::strerror(errno) + ")";
    return false;
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  const int saved = errno;
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed || std::rename(part.c_str(), path.c_str()) != 0) {
    error = path + ": cannot be written (" + std::strerror(written && closed ? errno : saved) + ")";
    std::remove(part.c_str());
    return false;
  }
  return true;
}

}  // namespace platform
