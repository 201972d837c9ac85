// The desktop host: SDL's window, events and clock behind the host interface.
#include "platform/hosts/desktop/desktop_host.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/hosts/desktop/key_codes.h"
#include "platform/hosts/desktop/quiet_stderr.h"
#include "platform/hosts/desktop/x11_errors.h"
#include "platform/hosts/shared/typed_text.h"

namespace platform::desktop {
namespace {

constexpr uint64_t kMillisecondNs = 1'000'000;
constexpr uint64_t kPumpIntervalNs = 1'900'000;
// The longest wait on the display server while nothing happens: a signal is
// seen within it, and 20 wake-ups a second cost next to nothing.
constexpr uint64_t kIdleWaitNs = 50'000'000;

bool set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// Why there is no window, in one line.
std::string no_display(const char* sdl_error) {
  if (!set("DISPLAY") && !set("WAYLAND_DISPLAY")) return "no display: DISPLAY is not set";
  if (sdl_error != nullptr && *sdl_error != '\0') return std::string("no display: ") + sdl_error;
  const char* display = std::getenv("DISPLAY");
  return std::string("no display: cannot open ") + (display != nullptr && *display != '\0'
                                                        ? std::string("DISPLAY ") + display
                                                        : std::string("the Wayland display"));
}

// SDL falls back to drivers that show nothing; a window there would be a run
// nobody can see or end.
bool invisible_driver(const char* driver) {
  return driver == nullptr || std::strcmp(driver, "offscreen") == 0 ||
         std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "evdev") == 0;
}

int button_of(Uint8 sdl_button) {
  switch (sdl_button) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

uint64_t steady_ns() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

}  // namespace

DesktopHost::DesktopHost(const ProgramWords& words, const WindowOptions& options)
    : words_(words),
      window_(options.whole_scales),
      speaker_(words.file_stem),
      files_(
          [this] {
            return ShownPicture{window_.shown_pixels(), &window_.shown_palette()};
          },
          [this] { return machine_ns(); }),
      output_folder_(options.output_folder),
      recording_(
          [this] {
            return ShownPicture{window_.shown_pixels(), &window_.shown_palette()};
          },
          [this] { return machine_ns(); }) {}

DesktopHost::~DesktopHost() {
  close();
}

bool DesktopHost::open(std::string& error) {
  if (window_.is_open()) return true;
  // Signals are the machine's: SDL's own handlers would turn Ctrl+C into a
  // plain quit.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // Before SDL's video starts: SDL keeps the handler it finds and puts it back
  // before it closes its displays, which is when a stale wake-up is reported.
  ignore_stale_wakeups();
  int started = 0;
  {
    QuietStderr quiet;
    started = SDL_InitSubSystem(SDL_INIT_VIDEO);
  }
  if (started != 0) {
    error = no_display(SDL_GetError());
    return false;
  }
  if (invisible_driver(SDL_GetCurrentVideoDriver())) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    error = no_display(nullptr);
    return false;
  }
  if (!window_.open(words_.title, error)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  sdl_started_ = true;
  SDL_ShowCursor(pointer_visible_ ? SDL_ENABLE : SDL_DISABLE);
  SDL_StartTextInput();
  queue_.clear();
  title_until_ = 0;
  return true;
}

void DesktopHost::close() {
  if (recording_.recording()) stop_recording();
  files_.close();
  speaker_.close();
  window_.close();
  // Marked closed first: a handler that ends the program from inside SDL's
  // shutdown comes back here through the machine's destructor.
  if (sdl_started_) {
    sdl_started_ = false;
    SDL_StopTextInput();
    SDL_Quit();
  }
}

uint64_t DesktopHost::now_ns() {
  return steady_ns();
}

uint64_t DesktopHost::machine_ns() const {
  return panel() != nullptr ? panel()->machine_time() : 0;
}

bool DesktopHost::interrupted_since(uint32_t seen) const {
  return panel() != nullptr && panel()->interruptions() != seen;
}

// The wait is on the display server's events, so the window answers at once
// and a frame's wait costs one wake-up, not one every few milliseconds: whole
// milliseconds there, rounded down, and the rest in one short sleep.
void DesktopHost::wait_until(uint64_t ns) {
  const uint32_t seen = panel() != nullptr ? panel()->interruptions() : 0;
  for (;;) {
    const uint64_t now = now_ns();
    if (now >= ns || interrupted_since(seen)) return;
    const uint64_t left = ns - now;
    if (sdl_started_ && left >= kMillisecondNs) {
      wait_for_events(static_cast<int>(std::min(left, kIdleWaitNs) / kMillisecondNs));
    } else {
      std::this_thread::sleep_for(std::chrono::nanoseconds(left));
    }
    pump();
  }
}

// The program is idle: nothing changes before the user acts or the machine's
// deadline, so the host waits on the display server's events rather than in
// short naps, up to the deadline, its own next moment (the title's return) and
// at most kIdleWaitNs, so that a signal is seen.
void DesktopHost::idle_until(uint64_t ns) {
  const uint64_t now = now_ns();
  uint64_t wait_ns = kIdleWaitNs;
  if (ns != UINT64_MAX) wait_ns = std::min(wait_ns, ns > now ? ns - now : 0);
  if (title_until_ != 0) wait_ns = std::min(wait_ns, title_until_ > now ? title_until_ - now : 0);
  if (!sdl_started_) {
    wait_until(now + wait_ns);
    return;
  }
  // Whole milliseconds, rounded up: late costs the machine nothing, early a poll.
  wait_for_events(static_cast<int>((wait_ns + kMillisecondNs - 1) / kMillisecondNs));
  pump();
}

// SDL's wait asks the display server itself: what it brought is handled, and
// the next look at the server waits its interval from here.
void DesktopHost::wait_for_events(int ms) {
  SDL_Event event;
  const bool came = SDL_WaitEventTimeout(&event, ms) != 0;
  last_pump_ = now_ns();
  if (!came) return;  // the wait ran out with nothing queued
  handle(event);
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) handle(event);
}

void DesktopHost::present(const Screen& screen) {
  window_.present(screen);
  files_.shown();
  recording_.shown();
  // A disk that fills up is said at once, not at the stop.
  if (recording_.failing()) stop_recording();
}

bool DesktopHost::next_event(InputEvent& event) {
  pump();
  return queue_.pop(event);
}

// F10 takes effect here, where a replay's record lines do.
void DesktopHost::input_point() {
  if (!recording_asked_) return;
  recording_asked_ = false;
  toggle_recording();
}

// The system's pointer follows the script's, where it is in the window. The
// move the display server reports back is no move of the user's: it is left
// out, so that a replay gives the program only what the script gives.
void DesktopHost::move_pointer(int16_t x, int16_t y) {
  if (!window_.has_mouse_focus()) return;
  window_.warp_pointer(x, y);
  warped_to_ = ScreenPoint{x, y};
}

void DesktopHost::set_pointer_visible(bool visible) {
  pointer_visible_ = visible;
  // While F5 waits for its click the pointer stays, to show where it goes.
  if (sdl_started_) SDL_ShowCursor(visible || placing_ ? SDL_ENABLE : SDL_DISABLE);
}

void DesktopHost::tone(unsigned hz) {
  speaker_.tone(hz);
}

void DesktopHost::pump() {
  if (!sdl_started_) return;
  // Asking the display server costs a system call; two milliseconds between two
  // looks is far below what anyone notices, and events wait for us meanwhile.
  const uint64_t now = now_ns();
  if (now - last_pump_ >= kPumpIntervalNs) {
    last_pump_ = now;
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
      handle(event);
    }
  }
  observer_key_held();
  if (title_until_ != 0 && now >= title_until_) show_title(words_.title, false);
  if (recording_.recording() && title_until_ == 0) {
    const uint64_t seconds = (machine_ns() - recording_.started_ns()) / 1'000'000'000;
    if (seconds != title_seconds_) show_title(words_.title, false);
  }
}

void DesktopHost::queue_pointer(int window_x, int window_y) {
  const ScreenPoint p = window_.to_screen(window_x, window_y);
  if (warped_to_) {
    const bool echo = warped_to_->x == p.x && warped_to_->y == p.y;
    warped_to_.reset();
    if (echo) return;
  }
  InputEvent e;
  e.type = InputEvent::Type::pointer_move;
  e.x = static_cast<int16_t>(p.x);
  e.y = static_cast<int16_t>(p.y);
  queue_.push(e);
}

void DesktopHost::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      if (panel() != nullptr) panel()->power_off(0);
      break;
    case SDL_WINDOWEVENT:
      handle_window(event.window);
      break;
    case SDL_MOUSEMOTION:
      queue_pointer(event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const int button = button_of(event.button.button);
      if (button < 0 || observer_button(event.button)) break;
      // The driver notes where a button went down: the pointer gets there first.
      queue_pointer(event.button.x, event.button.y);
      InputEvent e;
      e.type = event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::button_down
                                                 : InputEvent::Type::button_up;
      e.button = static_cast<uint8_t>(button);
      queue_.push(e);
      break;
    }
    case SDL_KEYDOWN: {
      if (host_key(event.key)) break;
      InputEvent e;
      if (key_event_for(event.key.keysym.sym, event.key.keysym.mod, e)) queue_.push(e);
      break;
    }
    case SDL_KEYUP:
      if (event.key.keysym.sym == SDLK_F5) observer_key_up();
      break;
    case SDL_TEXTINPUT:
      keys_for_text(event.text.text, [this](const InputEvent& e) { queue_.push(e); });
      break;
    default:
      break;
  }
}

void DesktopHost::handle_window(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      if (panel() != nullptr) panel()->power_off(0);
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
      window_.repaint();
      break;
    default:
      break;
  }
}

}  // namespace platform::desktop
