// F10: the user's recording, a GIF and the script that replays it, written
// into the output folder (the current one when none is set). A recording that
// cannot be written is said in the title, and the run goes on.
#include <cstdio>

#include "platform/hosts/desktop/desktop_host.h"
#include "platform/hosts/shared/file_names.h"

namespace platform::desktop {
namespace {

constexpr std::initializer_list<const char*> kFiles = {".gif", ".script"};

}  // namespace

void DesktopHost::toggle_recording() {
  if (recording_.recording()) {
    stop_recording();
    return;
  }
  recording_failure_.clear();
  // The name is taken now, so that another window recording into the same
  // folder in the same second takes the next one.
  std::string error;
  const std::string base = reserved_base(output_folder_, words_.file_stem, kFiles, error);
  if (base.empty()) {
    recording_failed(error);
    return;
  }
  if (!recording_.start(base, error)) {
    release_reserved(base, kFiles);
    recording_failed(error);
    return;
  }
  show_title(words_.title, false);
}

void DesktopHost::stop_recording() {
  std::string error;
  if (panel() == nullptr || !recording_.stop(*panel(), words_.file_stem, error)) {
    const std::string& gif = recording_.gif_path();
    release_reserved(gif.substr(0, gif.size() - 4), kFiles);
    recording_failed(error);
    return;
  }
  std::printf("%s\n%s\n", absolute_path(recording_.gif_path()).c_str(),
              absolute_path(recording_.script_path()).c_str());
  std::fflush(stdout);
  if (window_.is_open()) show_title(words_.title, false);
}

// The run goes on and another recording can be started; the title says why
// until then, and the run's final status says a file was lost.
void DesktopHost::recording_failed(const std::string& error) {
  std::fprintf(stderr, "%s: recording not written: %s\n", words_.file_stem, error.c_str());
  recording_failed_ = true;
  recording_failure_ = error;
  if (window_.is_open()) show_title(words_.title, false);
}

}  // namespace platform::desktop
