// The keys that belong to the host and never reach the machine: F11 full
// screen, F12 screenshot, Pause or F9 pause, F7 and F8 half and double speed.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/desktop/desktop.h"
#include "platform/png_writer.h"
#include "platform/timer.h"

namespace platform::desktop {
namespace {

constexpr const char* kTitle = "SORGENTI E FRONTI";
constexpr uint64_t kTitleMomentNs = 2'000'000'000;
constexpr double kSlowest = 1.0 / 64, kFastest = 64;

bool exists(const std::string& path) {
  return access(path.c_str(), F_OK) == 0;
}

// sorgenti-e-fronti-YYYYMMDD-HHMMSS.png in the current folder, with -2, -3 …
// when several are taken within a second.
std::string screenshot_name() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = std::string("sorgenti-e-fronti-") + stamp;
  std::string name = base + ".png";
  for (int n = 2; exists(name) && n < 1000; ++n) name = base + "-" + std::to_string(n) + ".png";
  return name;
}

std::string speed_text(double s) {
  if (s <= 0) return "velocità massima";
  char text[48];
  std::snprintf(text, sizeof text, "velocità ×%g", s);
  return text;
}

}  // namespace

bool DesktopHost::host_key(const SDL_KeyboardEvent& key) {
  switch (key.keysym.sym) {
    case SDLK_F11:
      if (key.repeat == 0) window_.toggle_fullscreen();
      return true;
    case SDLK_F12:
      if (key.repeat == 0) take_screenshot();
      return true;
    case SDLK_PAUSE:
    case SDLK_F9:
      if (key.repeat == 0) toggle_pause();
      return true;
    case SDLK_F7:
      if (key.repeat == 0) change_speed(0.5);
      return true;
    case SDLK_F8:
      if (key.repeat == 0) change_speed(2);
      return true;
    default:
      return false;
  }
}

void DesktopHost::toggle_pause() {
  if (!paused_) {
    pause_began_ = raw_ns();
    paused_ = true;
    speaker_.hold(true);
    show_title(std::string(kTitle) + " (pausa)", false);
    return;
  }
  paused_ns_ += raw_ns() - pause_began_;
  paused_ = false;
  speaker_.hold(false);
  show_title(kTitle, false);
}

void DesktopHost::change_speed(double factor) {
  const double s = speed();
  // Speed 0 (drawing costs nothing) stays as it is.
  if (s > 0) set_speed(std::clamp(s * factor, kSlowest, kFastest));
  show_title(std::string(kTitle) + " (" + speed_text(speed()) + ")", true);
}

void DesktopHost::take_screenshot() {
  const std::string name = screenshot_name();
  std::string error;
  if (!shot(name, error)) {
    std::fprintf(stderr, "sorgenti-e-fronti: screenshot not written: %s\n", error.c_str());
    return;
  }
  char folder[4096];
  const bool have_folder = getcwd(folder, sizeof folder) != nullptr;
  std::printf("%s%s%s\n", have_folder ? folder : "", have_folder ? "/" : "", name.c_str());
  std::fflush(stdout);
}

void DesktopHost::show_title(const std::string& title, bool for_a_moment) {
  // A moment's message gives way to the pause's, which lasts.
  const std::string shown = !for_a_moment && paused_ ? std::string(kTitle) + " (pausa)" : title;
  window_.set_title(shown);
  title_until_ = for_a_moment ? raw_ns() + kTitleMomentNs : 0;
}

}  // namespace platform::desktop
