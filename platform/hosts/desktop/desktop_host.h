// The desktop host's parts together: the window, the input queue, the speaker,
// the host keys, the files a replayed script asks for, and the user's
// recording.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/host.h"
#include "platform/hosts/desktop/audio.h"
#include "platform/hosts/desktop/window.h"
#include "platform/hosts/shared/file_outputs.h"
#include "platform/hosts/shared/input_queue.h"
#include "platform/hosts/shared/recording_pair.h"
#include "platform/hosts/window_host.h"

namespace platform::desktop {

class DesktopHost final : public Host {
 public:
  DesktopHost(const ProgramWords& words, const WindowOptions& options);
  ~DesktopHost() override;

  const char* name() const override { return "desktop"; }
  bool open(std::string& error) override;
  void close() override;
  bool files_failed() const override { return files_.failed() || recording_failed_; }
  uint64_t now_ns() override;
  void wait_until(uint64_t ns) override;
  void idle_until(uint64_t ns) override;
  void present(const Screen& screen) override;
  bool next_event(InputEvent& event) override;
  void input_point() override;
  void set_pointer_visible(bool visible) override;
  void move_pointer(int16_t x, int16_t y) override;
  void tone(unsigned hz) override;
  void show_panel(const PanelState& state) override;
  void show_observers(const Observers& observers) override;
  bool write_file(const FileRequest& request, std::string& error) override {
    return files_.write(request, error);
  }
  bool records_input() const override { return true; }
  bool has_front_panel() const override { return true; }

 private:
  // Takes every SDL event waiting, at most once per pump interval; then ends
  // the title's moment when it is over.
  void pump();
  void wait_for_events(int ms);
  void handle(const SDL_Event& event);
  void handle_window(const SDL_WindowEvent& event);
  void queue_pointer(int window_x, int window_y);
  // The machine's time, which stands still while it is paused.
  uint64_t machine_ns() const;
  bool interrupted_since(uint32_t seen) const;

  // Host keys (host_keys.cpp): true when the key was one of them.
  bool host_key(const SDL_KeyboardEvent& key);
  void take_screenshot();
  void show_title(const std::string& title, bool for_a_moment);
  // The title as it stands: paused, recording and for how long.
  std::string lasting_title();

  // F5 and F4 (observer_keys.cpp): placing and removing the observers, and
  // listening to them.
  void observer_key_down();
  void observer_key_up();
  // A button of the user's, taken for placing an observer: true when it was.
  bool observer_button(const SDL_MouseButtonEvent& button);
  // F5 held long enough without a click: the observers' files, then their removal.
  void observer_key_held();
  void remove_observers_writing_files();
  void toggle_listening();
  // What the speaker makes heard of the observers, as they and the pause stand.
  void update_listening(const Observers& observers);

  // F10 (recording.cpp): starts or stops the user's recording.
  void toggle_recording();
  void stop_recording();
  // A recording that cannot be completed: said in the title and on standard
  // error, naming the file; the run ends with kFilesFailed.
  void recording_failed(const std::string& error);

  ProgramWords words_;
  Window window_;
  InputQueue queue_;
  Speaker speaker_;
  FileOutputs files_;
  std::string output_folder_;  // shots and recordings; empty: the current folder
  RecordingPair recording_;
  bool recording_failed_ = false;
  std::string recording_failure_;  // why the last recording was lost, for the title
  bool recording_asked_ = false;
  std::optional<ScreenPoint> warped_to_;  // where a script last put the system's pointer  // F10
                                          // was pressed since the machine last took input
  uint64_t title_seconds_ = 0;            // the recording's time the title shows
  bool sdl_started_ = false;
  bool pointer_visible_ = false;
  bool paused_ = false;  // as the panel last showed it
  // F5: pressed and not yet followed by a click, since when it is held (0: it
  // is not), and the release of the click that placed an observer.
  bool placing_ = false;
  uint64_t observer_key_since_ = 0;
  bool placing_release_ = false;
  // F4: listening, and the arrivals of each observer already clicked.
  bool listening_ = false;
  std::array<size_t, 2> arrivals_heard_{};
  uint64_t last_pump_ = 0;
  uint64_t title_until_ = 0;  // 0 when the title is the plain one
};

}  // namespace platform::desktop
