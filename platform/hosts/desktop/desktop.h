// The desktop host's parts together: the window, the input queue, the speaker,
// the host keys and the script being played.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/host.h"
#include "platform/hosts/desktop/audio.h"
#include "platform/hosts/desktop/window.h"
#include "platform/hosts/shared/file_outputs.h"
#include "platform/hosts/shared/input_queue.h"
#include "platform/hosts/shared/script.h"

namespace platform::desktop {

class DesktopHost final : public Host {
 public:
  DesktopHost(const Script* script, const ProgramWords& words);
  ~DesktopHost() override;

  const char* name() const override { return "desktop"; }
  bool open(std::string& error) override;
  void close() override;
  bool files_failed() const override { return files_.failed(); }
  uint64_t now_ns() override;
  void wait_until(uint64_t ns) override;
  void idle_until(uint64_t ns) override;
  void present(const Screen& screen) override;
  bool next_event(InputEvent& event) override;
  void set_pointer_visible(bool visible) override;
  void tone(unsigned hz) override;
  void show_panel(const PanelState& state) override;

 private:
  // Takes every SDL event waiting, at most once per pump interval; then ends
  // the title's moment when it is over.
  void pump();
  void handle(const SDL_Event& event);
  void handle_window(const SDL_WindowEvent& event);
  void queue_pointer(int window_x, int window_y);
  // The machine's time, which stands still while it is paused.
  uint64_t machine_ns();
  bool interrupted_since(uint32_t seen) const;

  // Host keys (host_keys.cpp): true when the key was one of them.
  bool host_key(const SDL_KeyboardEvent& key);
  void take_screenshot();
  void show_title(const std::string& title, bool for_a_moment);

  ProgramWords words_;
  std::optional<Script> script_;  // to play from open()
  std::optional<ScriptPlayer> player_;
  Window window_;
  InputQueue queue_;
  SquareWave speaker_;
  FileOutputs files_;
  bool sdl_started_ = false;
  bool pointer_visible_ = false;
  bool paused_ = false;  // as the panel last showed it
  uint64_t presents_ = 0;
  uint64_t last_pump_ = 0;
  uint64_t title_until_ = 0;  // 0 when the title is the plain one
};

}  // namespace platform::desktop
