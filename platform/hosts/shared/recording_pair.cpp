/*
 * Names the two output files of a recording, drives the GIF through gif_, and writes the replay
 * script once the GIF is complete. start must come before stop, because it sets the paths and the
 * start time that stop puts into the script. Text goes out through a FileReplacement and takes
 * effect at commit, so an earlier return drops it.
 */
#include "platform/hosts/shared/recording_pair.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/device/file_replace.h"

namespace platform {
namespace {

std::string file_name_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// clock_ is declared before gif_, so it gets its copy before clock is moved from.
RecordingPair::RecordingPair(std::function<ShownPicture()> picture, std::function<uint64_t()> clock)
    : clock_(clock), gif_(std::move(picture), std::move(clock)) {}

bool RecordingPair::start(const std::string& base, std::string& error) {
  gif_path_ = base + ".gif";
  script_path_ = base + ".script";
  started_ns_ = clock_();
  return gif_.record_start(gif_path_, error);
}

bool RecordingPair::stop(const FrontPanel& machine, const std::string& program,
                         std::string& error) {
  // A GIF that cannot be finished ends the work here, and no script is written for it.
  if (!gif_.record_stop(error)) return false;
  const std::string name = file_name_of(script_path_);
  const std::string heading = "# " + name + ": a run recorded in the window. Replayed, it writes " +
                              file_name_of(gif_path_) + " again:\n#   SORGENTI_SCRIPT=" + name +
                              " " + program + "\n";
  return write_text_file(
      script_path_, machine.recorded_script(started_ns_, file_name_of(gif_path_), heading), error);
}

bool write_text_file(const std::string& path, const std::string& text, std::string& error) {
  FileReplacement file;
  std::string reason;
  if (!file.open(path, reason)) {
    error = path + ": cannot be written (" + reason + ")";
    return false;
  }
  for (size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(file.descriptor(), text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write of 0 bytes sets no errno, so it is reported as EIO; retrying it could loop forever.
    if (n <= 0) {
      error = path + ": cannot be written (" + std::strerror(n < 0 ? errno : EIO) + ")";
      return false;  // the file abandons what it wrote
    }
    done += static_cast<size_t>(n);
  }
  if (!file.commit(reason)) {
    error = path + ": cannot be written (" + reason + ")";
    return false;
  }
  return true;
}

}  // namespace platform
