// The desktop host: SDL's window, events and clock behind the host interface.
#include "platform/desktop_host.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/desktop/desktop.h"
#include "platform/desktop/quiet_stderr.h"
#include "platform/png_writer.h"
#include "platform/signals.h"

namespace platform {

std::unique_ptr<Host> make_desktop_host(const Script* script) {
  return std::make_unique<desktop::DesktopHost>(script);
}

namespace desktop {
namespace {

constexpr const char* kTitle = "SORGENTI E FRONTI";
// Long waits pass in steps this long, so the window answers meanwhile.
constexpr uint64_t kWaitStepNs = 2'000'000;
constexpr int kPausedWaitMs = 20;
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

}  // namespace

DesktopHost::DesktopHost(const Script* script) {
  if (script != nullptr) script_ = *script;
}

DesktopHost::~DesktopHost() {
  close();
}

bool DesktopHost::open(std::string& error) {
  if (window_.is_open()) return true;
  // Signals are ours: SDL's own handlers would turn Ctrl+C into a plain quit.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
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
  if (!window_.open(kTitle, error)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  sdl_started_ = true;
  SDL_ShowCursor(pointer_visible_ ? SDL_ENABLE : SDL_DISABLE);
  SDL_StartTextInput();
  queue_.clear();
  quit_status_ = -1;
  paused_ = false;
  title_until_ = 0;
  if (script_ && !player_) player_.emplace(*script_, now_ns(), presents_);
  return true;
}

void DesktopHost::close() {
  if (recorder_) {
    std::string error;
    if (!recorder_->stop(now_ns(), error)) std::fprintf(stderr, "%s\n", error.c_str());
    recorder_.reset();
  }
  speaker_.close();
  window_.close();
  if (sdl_started_) {
    SDL_StopTextInput();
    SDL_Quit();
    sdl_started_ = false;
  }
}

uint64_t DesktopHost::raw_ns() const {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

uint64_t DesktopHost::now_ns() {
  return (paused_ ? pause_began_ : raw_ns()) - paused_ns_;
}

void DesktopHost::wait_until(uint64_t ns) {
  for (;;) {
    hold_while_paused();
    if (quitting()) return;
    const uint64_t now = now_ns();
    if (now >= ns) return;
    std::this_thread::sleep_for(std::chrono::nanoseconds(std::min(ns - now, kWaitStepNs)));
    pump();
  }
}

// Nothing changed at the last poll, and nothing will before the user acts: the
// host waits on the display server's events rather than in short naps, up to
// the next moment it has something due (the title's return) and at most
// kIdleWaitNs. A script's timed commands, a frame not shown yet and a pause
// keep the short naps.
void DesktopHost::idle_until(uint64_t ns) {
  if (!sdl_started_ || player_ || paused_ || quitting() || screen().any_dirty()) {
    wait_until(ns);
    return;
  }
  uint64_t wait_ns = kIdleWaitNs;
  const uint64_t now = raw_ns();
  if (title_until_ != 0) wait_ns = std::min(wait_ns, title_until_ > now ? title_until_ - now : 0);
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, static_cast<int>(wait_ns / 1'000'000)) != 0) handle(event);
  pump();
}

void DesktopHost::present(const Screen& screen) {
  window_.present(screen);
  ++presents_;
  if (recorder_) recorder_->add_frame(window_.shown_pixels(), window_.shown_palette(), now_ns());
}

bool DesktopHost::next_event(InputEvent& event) {
  pump();
  hold_while_paused();
  if (quitting()) {
    event = InputEvent{};
    event.type = InputEvent::Type::quit;
    event.status = quit_status_;
    return true;
  }
  if (queue_.pop(event)) return true;
  if (!player_ || !player_->next_event(now_ns(), presents_, *this, event)) return false;
  // The system's pointer follows the script's, where it is in the window.
  if (event.type == InputEvent::Type::pointer_move && window_.has_mouse_focus()) {
    window_.warp_pointer(event.x, event.y);
  }
  return true;
}

void DesktopHost::set_pointer_visible(bool visible) {
  pointer_visible_ = visible;
  if (sdl_started_) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void DesktopHost::tone(unsigned hz) {
  speaker_.tone(hz);
}

void DesktopHost::pump() {
  if (!sdl_started_) return;
  // Asking the display server costs a system call; two milliseconds between two
  // looks is far below what anyone notices, and events wait for us meanwhile.
  const uint64_t now = raw_ns();
  if (now - last_pump_ >= kPumpIntervalNs) {
    last_pump_ = now;
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
      handle(event);
    }
  }
  // A signal also ends a pause, which holds the machine inside the host.
  if (const int sig = caught_signal(); sig != 0 && !quitting()) quit_status_ = 128 + sig;
  if (title_until_ != 0 && now >= title_until_) show_title(kTitle, false);
}

void DesktopHost::hold_while_paused() {
  while (paused_ && !quitting()) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, kPausedWaitMs) != 0) handle(event);
    pump();
  }
}

void DesktopHost::queue_pointer(int window_x, int window_y) {
  const ScreenPoint p = window_.to_screen(window_x, window_y);
  InputEvent e;
  e.type = InputEvent::Type::pointer_move;
  e.x = static_cast<int16_t>(p.x);
  e.y = static_cast<int16_t>(p.y);
  queue_.push(e);
}

void DesktopHost::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      if (!quitting()) quit_status_ = 0;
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
      if (button < 0) break;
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
    case SDL_TEXTINPUT:
      text_events(event.text.text, [this](const InputEvent& e) { queue_.push(e); });
      break;
    default:
      break;
  }
}

void DesktopHost::handle_window(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      if (!quitting()) quit_status_ = 0;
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

bool DesktopHost::shot(const std::string& path, std::string& error) {
  return write_png(path, window_.shown_pixels(), kScreenWidth, kScreenHeight,
                   window_.shown_palette(), error);
}

bool DesktopHost::record_start(const std::string& path, std::string& error) {
  if (recorder_) {
    std::string ignored;
    recorder_->stop(now_ns(), ignored);
  }
  auto recorder = std::make_unique<GifRecorder>();
  if (!recorder->start(path, window_.shown_pixels(), window_.shown_palette(), now_ns(), error)) {
    recorder_.reset();
    return false;
  }
  recorder_ = std::move(recorder);
  return true;
}

bool DesktopHost::record_stop(std::string& error) {
  if (!recorder_) return true;
  const bool done = recorder_->stop(now_ns(), error);
  recorder_.reset();
  return done;
}

}  // namespace desktop
}  // namespace platform
