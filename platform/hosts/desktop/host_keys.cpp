// The keys that belong to the host and never reach the machine: F10 recording,
// F11 full screen, F12 screenshot, and the front panel's Pause or F9 (pause),
// F6 (one frame on while paused), F7 and F8 (half and double speed); F5 places
// an observer at the next click and, held for a second, writes their files and
// removes them; F4 listens to them.
#include <cstdio>

#include "platform/hosts/desktop/desktop_host.h"
#include "platform/hosts/desktop/panel_text.h"
#include "platform/hosts/shared/file_names.h"

namespace platform::desktop {
namespace {

constexpr uint64_t kTitleMomentNs = 2'000'000'000;

}  // namespace

bool DesktopHost::host_key(const SDL_KeyboardEvent& key) {
  const bool first = key.repeat == 0;
  switch (key.keysym.sym) {
    case SDLK_F10:
      // Started and stopped at the machine's next point of input.
      if (first) recording_asked_ = !recording_asked_;
      return true;
    case SDLK_F11:
      if (first) window_.toggle_fullscreen();
      return true;
    case SDLK_F12:
      if (first) take_screenshot();
      return true;
    case SDLK_F5:
      if (first) observer_key_down();
      return true;
    case SDLK_F4:
      if (first) toggle_listening();
      return true;
    case SDLK_PAUSE:
    case SDLK_F9:
      if (first && panel() != nullptr) panel()->toggle_pause();
      return true;
    case SDLK_F6:
      if (first && panel() != nullptr) panel()->step_frame();
      return true;
    case SDLK_F7:
      if (first && panel() != nullptr) panel()->change_speed(-1);
      return true;
    case SDLK_F8:
      if (first && panel() != nullptr) panel()->change_speed(+1);
      return true;
    default:
      return false;
  }
}

void DesktopHost::show_panel(const PanelState& state) {
  paused_ = state.paused;
  if (panel() != nullptr) update_listening(panel()->observers());
  if (state.speed_changed) {
    show_title(std::string(words_.title) + " (" + speed_text(words_, state.speed) + ")", true);
  } else {
    show_title(words_.title, false);
  }
}

void DesktopHost::take_screenshot() {
  const std::string name = stamped_base(output_folder_, words_.file_stem, {".png"}) + ".png";
  std::string error;
  if (!files_.shot(name, error)) {
    std::fprintf(stderr, "%s: screenshot not written: %s\n", words_.file_stem, error.c_str());
    return;
  }
  std::printf("%s\n", absolute_path(name).c_str());
  std::fflush(stdout);
}

std::string DesktopHost::lasting_title() {
  std::string shown = words_.title;
  if (paused_) shown += std::string(" ") + words_.paused;
  if (listening_) shown += std::string(" ") + words_.listening;
  if (placing_) shown += std::string(" ") + words_.placing;
  if (recording_.recording()) {
    const uint64_t ns = machine_ns() - recording_.started_ns();
    title_seconds_ = ns / 1'000'000'000;
    char time[32];
    std::snprintf(time, sizeof time, " %llu:%02llu)",
                  static_cast<unsigned long long>(title_seconds_ / 60),
                  static_cast<unsigned long long>(title_seconds_ % 60));
    shown += std::string(" (") + words_.recording + time;
  } else if (!recording_failure_.empty()) {
    shown += std::string(" (") + words_.recording_failed + ": " + recording_failure_ + ")";
  }
  return shown;
}

void DesktopHost::show_title(const std::string& title, bool for_a_moment) {
  // A moment's message gives way to the lasting one: pause, recording.
  window_.set_title(for_a_moment ? title : lasting_title());
  title_until_ = for_a_moment ? now_ns() + kTitleMomentNs : 0;
}

}  // namespace platform::desktop
