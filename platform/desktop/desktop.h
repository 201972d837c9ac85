// The desktop host's parts together: the window, the input queue, the speaker,
// the clock that stops while paused, the host keys and the script being played.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/desktop/audio.h"
#include "platform/desktop/input.h"
#include "platform/desktop/window.h"
#include "platform/gif_recorder.h"
#include "platform/host.h"
#include "platform/script.h"

namespace platform::desktop {

class DesktopHost final : public Host, private ScriptActions {
 public:
  explicit DesktopHost(const Script* script);
  ~DesktopHost() override;

  const char* name() const override { return "desktop"; }
  bool open(std::string& error) override;
  void close() override;
  uint64_t now_ns() override;
  void wait_until(uint64_t ns) override;
  void idle_until(uint64_t ns) override;
  void present(const Screen& screen) override;
  bool next_event(InputEvent& event) override;
  void set_pointer_visible(bool visible) override;
  void tone(unsigned hz) override;

 private:
  // Takes every SDL event waiting; then notes a signal and the title's timeout.
  void pump();
  void handle(const SDL_Event& event);
  void handle_window(const SDL_WindowEvent& event);
  void queue_pointer(int window_x, int window_y);
  bool quitting() const { return quit_status_ >= 0; }
  // While paused, the window and the host keys stay alive and nothing else
  // moves; returns at once otherwise.
  void hold_while_paused();

  // Host keys (host_keys.cpp): true when the key was one of them.
  bool host_key(const SDL_KeyboardEvent& key);
  void toggle_pause();
  void change_speed(double factor);
  void take_screenshot();
  void show_title(const std::string& title, bool for_a_moment);

  bool shot(const std::string& path, std::string& error) override;
  bool record_start(const std::string& path, std::string& error) override;
  bool record_stop(std::string& error) override;

  uint64_t raw_ns() const;

  std::optional<Script> script_;  // to play from open()
  std::optional<ScriptPlayer> player_;
  std::unique_ptr<GifRecorder> recorder_;
  Window window_;
  InputQueue queue_;
  SquareWave speaker_;
  bool sdl_started_ = false;
  bool pointer_visible_ = false;
  int quit_status_ = -1;  // a quit to deliver, before anything else
  uint64_t presents_ = 0;
  uint64_t last_pump_ = 0;  // raw clock

  bool paused_ = false;
  uint64_t pause_began_ = 0;  // raw clock
  uint64_t paused_ns_ = 0;    // raw time spent paused, outside the host's clock
  uint64_t title_until_ = 0;  // raw clock; 0 when the title is the plain one
};

}  // namespace platform::desktop
