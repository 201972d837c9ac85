// The observers in the window: F5 and a left click on the picture places one
// (the second the same way, then the nearer of two moves), F5 held for a
// second without a click writes their files and removes them; F4 listens to
// them. The click that places an observer never reaches the program.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/hosts/desktop/desktop_host.h"
#include "platform/hosts/desktop/observer_overlay.h"
#include "platform/hosts/shared/file_names.h"
#include "platform/hosts/shared/observer_files.h"

namespace platform::desktop {
namespace {

constexpr uint64_t kRemovalHoldNs = 1'000'000'000;

}  // namespace

void DesktopHost::observer_key_down() {
  placing_ = true;
  observer_key_since_ = now_ns();
  // The pointer shows where the click will place it, also during a run.
  if (sdl_started_) SDL_ShowCursor(SDL_ENABLE);
  show_title(words_.title, false);
}

void DesktopHost::observer_key_up() {
  observer_key_since_ = 0;
}

bool DesktopHost::observer_button(const SDL_MouseButtonEvent& button) {
  if (button.button != SDL_BUTTON_LEFT) return false;
  if (button.type == SDL_MOUSEBUTTONUP) {
    if (!placing_release_) return false;
    placing_release_ = false;
    return true;
  }
  if (!placing_) return false;
  placing_ = false;
  placing_release_ = true;
  observer_key_since_ = 0;  // a click while F5 is held places, and removes nothing
  if (sdl_started_) SDL_ShowCursor(pointer_visible_ ? SDL_ENABLE : SDL_DISABLE);
  // Clamped to the screen: within int16_t.
  const ScreenPoint p = window_.to_screen(button.x, button.y);
  if (panel() != nullptr) {
    panel()->place_observer(static_cast<int16_t>(p.x), static_cast<int16_t>(p.y));
  }
  show_title(words_.title, false);
  return true;
}

void DesktopHost::observer_key_held() {
  if (observer_key_since_ == 0 || now_ns() - observer_key_since_ < kRemovalHoldNs) return;
  observer_key_since_ = 0;
  placing_ = false;
  if (sdl_started_) SDL_ShowCursor(pointer_visible_ ? SDL_ENABLE : SDL_DISABLE);
  show_title(words_.title, false);
  remove_observers_writing_files();
}

// Their table and sounds first, as the machine last worked them out, under a
// stamped name as a screenshot's; the paths on standard output.
void DesktopHost::remove_observers_writing_files() {
  if (panel() == nullptr) return;
  const Observers& observers = panel()->observers();
  if (observers.any_placed()) {
    const std::string base =
        stamped_base(output_folder_, words_.file_stem, {".csv", "-A.wav", "-B.wav"});
    std::vector<std::string> written;
    std::string error;
    const bool ok = write_observer_files(base + ".csv", observers, written, error);
    for (const std::string& path : written) std::printf("%s\n", absolute_path(path).c_str());
    std::fflush(stdout);
    if (!ok) {
      std::fprintf(stderr, "%s: observers' files not written: %s\n", words_.file_stem,
                   error.c_str());
    }
  }
  panel()->remove_observers();
}

void DesktopHost::toggle_listening() {
  listening_ = !listening_;
  if (panel() != nullptr) {
    const Observers& observers = panel()->observers();
    // Only the fronts that arrive from now on click.
    for (size_t i = 0; i < observers.at.size(); ++i) {
      arrivals_heard_[i] = observers.at[i].arrivals.size();
    }
    update_listening(observers);
  }
  show_title(words_.title, false);
}

void DesktopHost::show_observers(const Observers& observers) {
  window_.show_observers(marks_of(observers), band_text(observers));
  bool arrived = false;
  for (size_t i = 0; i < observers.at.size(); ++i) {
    const size_t n = observers.at[i].arrivals.size();
    // Fewer than heard: moved or removed, its list begun afresh.
    if (n > arrivals_heard_[i]) arrived = true;
    arrivals_heard_[i] = n;
  }
  update_listening(observers);
  if (arrived) speaker_.click();
}

void DesktopHost::update_listening(const Observers& observers) {
  const bool on = listening_ && !paused_;
  std::array<unsigned, 2> hz{};
  for (size_t i = 0; on && i < observers.at.size(); ++i) {
    HeardInterval heard;
    if (observers.at[i].placed && last_interval(observers.at[i], heard)) {
      hz[i] = static_cast<unsigned>(heard_tone_hz(heard.ratio) + 0.5);
    }
  }
  speaker_.listen(hz, on);
}

}  // namespace platform::desktop
