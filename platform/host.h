// The one contract between the emulated PC and what it runs on (desktop window,
// browser page, headless memory). A host only translates: it turns its input
// into events, shows pictures, plays tones, tells its time and says whether its
// files were written. The rules (pacing, what an event does, pause and speed)
// live in the machine and the devices above it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/device/screen.h"

namespace platform {

struct InputEvent {
  enum class Type : uint8_t { pointer_move, button_down, button_up, key, special_key, quit, speed };
  Type type = Type::pointer_move;
  int16_t x = 0, y = 0;  // pointer_move: screen pixels
  uint8_t button = 0;    // button_down/up: 0 left, 1 right, 2 middle
  uint8_t code = 0;      // key: code page 437 byte; special_key: scan code
  int status = 0;        // quit: the program's exit status
  double speed = 1;      // speed: a script sets the machine's speed (0: as fast as possible)
};

// What the machine shows of its front panel: the host puts it in a title, a
// status line or on its buttons.
struct PanelState {
  bool paused = false;
  double speed = 1;            // 0: as fast as possible
  bool speed_changed = false;  // the speed was just changed: worth a moment's notice
};

// The machine's own controls, which a host's keys and buttons work: pause,
// speed and the power button. Calls may come at any moment, also from inside a
// wait of the host; they take effect at the machine's next poll.
class FrontPanel {
 public:
  virtual void toggle_pause() = 0;
  virtual void change_speed(int doublings) = 0;  // +1 twice as fast, −1 half as fast
  virtual void power_off(int status) = 0;        // the window closed: end with status
  virtual bool paused() const = 0;
  virtual double speed() const = 0;
  // The machine's time at a moment of the host's clock: the host's time less
  // the time the machine stood paused. Recordings and replayed scripts run on it.
  virtual uint64_t machine_time(uint64_t host_ns) const = 0;
  // Grows at every pause, resume and power-off: a host's wait ends early when
  // it changes, so that the machine sees the change at once.
  virtual uint32_t interruptions() const = 0;

 protected:
  ~FrontPanel() = default;
};

// The program's own words, handed to the hosts at boot: the title, the stem
// of the files a user asks for, and how the front panel reads.
struct ProgramWords {
  const char* title = "";      // the window's title
  const char* file_stem = "";  // screenshots and recordings: STEM-YYYYMMDD-HHMMSS.png
  const char* paused = "";     // shown after the title while paused
  const char* speed = "";      // the speed's label, before ×N
  const char* fastest = "";    // the speed 0
  const char* recording = "";  // while recording: "(WORD M:SS)" after the title
};

// A point of the screen, in pixels.
struct ScreenPoint {
  int16_t x = 0, y = 0;
};

// The program's facts that the machine needs, handed over at boot beside its
// words: where a demonstration of four values presses, and the pace of the
// program's drawing.
struct ProgramFacts {
  ScreenPoint values_entry;  // the button that asks for the four values
  ScreenPoint values_start;  // the button that starts the run with them
  // The pixels the program draws in one refresh at speed 1: the machine
  // charges its drawing at this rate. 0: drawing takes no time.
  uint64_t pixels_per_refresh = 0;
};

class Host {
 public:
  virtual ~Host() = default;

  virtual const char* name() const = 0;
  // Opens the screen; on failure says why in one line.
  virtual bool open(std::string& error) = 0;
  // Closes the screen and completes the host's files.
  virtual void close() = 0;
  // A file the host was writing (a screenshot, a recording) could not be
  // completed: the run ends with kFilesFailed.
  virtual bool files_failed() const { return false; }

  // The host's clock, nanoseconds from an arbitrary start; a headless host's is
  // emulated and moves only by wait_until. Both waits end early when the front
  // panel's interruptions() change.
  virtual uint64_t now_ns() = 0;
  virtual void wait_until(uint64_t ns) = 0;
  // A poll found nothing changed and no frame waiting to be shown: waits until
  // ns. A host whose wake-ups are dear (a window, a browser tab) may wait on
  // until its next input event, since nothing changes before one.
  virtual void idle_until(uint64_t ns) { wait_until(ns); }

  // Shows the screen; rows not marked dirty are unchanged since the last present.
  virtual void present(const Screen& screen) = 0;
  // The next input event, if any; called at most once per poll of the program.
  virtual bool next_event(InputEvent& event) = 0;

  virtual void set_pointer_visible(bool visible) = 0;
  virtual void tone(unsigned hz) = 0;  // 0 stops it
  // The front panel changed; a host without a panel of its own ignores it.
  virtual void show_panel(const PanelState&) {}

  // The machine's panel, for the host's keys and buttons; set at power-on.
  void connect(FrontPanel& panel) { panel_ = &panel; }

 protected:
  FrontPanel* panel() const { return panel_; }

 private:
  FrontPanel* panel_ = nullptr;
};

// Exit status of a run whose files could not be written.
constexpr int kFilesFailed = 3;

}  // namespace platform
