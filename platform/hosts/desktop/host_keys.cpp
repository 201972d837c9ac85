// The keys that belong to the host and never reach the machine: F11 full
// screen, F12 screenshot, and the front panel's Pause or F9 (pause), F7 and F8
// (half and double speed).
#include <unistd.h>

#include <cstdio>

#include "platform/hosts/desktop/desktop.h"
#include "platform/hosts/shared/file_names.h"
#include "platform/hosts/shared/panel_text.h"

namespace platform::desktop {
namespace {

constexpr uint64_t kTitleMomentNs = 2'000'000'000;

}  // namespace

bool DesktopHost::host_key(const SDL_KeyboardEvent& key) {
  const bool first = key.repeat == 0;
  switch (key.keysym.sym) {
    case SDLK_F11:
      if (first) window_.toggle_fullscreen();
      return true;
    case SDLK_F12:
      if (first) take_screenshot();
      return true;
    case SDLK_PAUSE:
    case SDLK_F9:
      if (first && panel() != nullptr) panel()->toggle_pause();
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
  if (state.speed_changed) {
    show_title(std::string(words_.title) + " (" + speed_text(words_, state.speed) + ")", true);
  } else {
    show_title(words_.title, false);
  }
}

void DesktopHost::take_screenshot() {
  const std::string name = stamped_file_name(words_.file_stem, ".png");
  std::string error;
  if (!files_.shot(name, error)) {
    std::fprintf(stderr, "%s: screenshot not written: %s\n", words_.file_stem, error.c_str());
    return;
  }
  char folder[4096];
  const bool have_folder = getcwd(folder, sizeof folder) != nullptr;
  std::printf("%s%s%s\n", have_folder ? folder : "", have_folder ? "/" : "", name.c_str());
  std::fflush(stdout);
}

void DesktopHost::show_title(const std::string& title, bool for_a_moment) {
  // A moment's message gives way to the pause's, which lasts.
  const std::string shown =
      !for_a_moment && paused_ ? std::string(words_.title) + " " + words_.paused : title;
  window_.set_title(shown);
  title_until_ = for_a_moment ? now_ns() + kTitleMomentNs : 0;
}

}  // namespace platform::desktop
