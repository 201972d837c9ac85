// F10: the user's recording, a GIF and the script that replays it, written
// into the output folder (the current one when none is set).
#include <cstdio>

#include "platform/hosts/desktop/desktop_host.h"
#include "platform/hosts/shared/file_names.h"

namespace platform::desktop {

void DesktopHost::toggle_recording() {
  if (recording_.recording()) {
    stop_recording();
    return;
  }
  const std::string base = stamped_base(output_folder_, words_.file_stem, {".gif", ".script"});
  std::string error;
  if (!recording_.start(base, error)) {
    recording_failed(error);
    return;
  }
  show_title(words_.title, false);
}

void DesktopHost::stop_recording() {
  std::string error;
  if (panel() == nullptr || !recording_.stop(*panel(), words_.file_stem, error)) {
    recording_failed(error);
    return;
  }
  std::printf("%s\n%s\n", absolute_path(recording_.gif_path()).c_str(),
              absolute_path(recording_.script_path()).c_str());
  std::fflush(stdout);
  if (window_.is_open()) show_title(words_.title, false);
}

void DesktopHost::recording_failed(const std::string& error) {
  std::fprintf(stderr, "%s: recording not written: %s\n", words_.file_stem, error.c_str());
  recording_failed_ = true;
  if (panel() != nullptr) panel()->power_off(kFilesFailed);
}

}  // namespace platform::desktop
