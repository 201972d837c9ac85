// The one contract between the emulated PC and what it runs on (desktop window,
// browser page, headless memory). A host only translates: it turns its input
// into events, shows pictures, plays tones, tells its time and writes its
// files. The rules (pacing, what an event does, pause and speed, the scripts
// played and the log of the input) live in the machine and the devices.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/device/screen.h"
#include "platform/observers.h"

namespace platform {

struct InputEvent {
  enum class Type : uint8_t {
    pointer_move,
    button_down,
    button_up,
    key,
    special_key,
    quit,
    speed,
    observer,       // an observer placed at (x, y), or the nearer of two moved there
    observers_off,  // every observer removed
  };
  Type type = Type::pointer_move;
  int16_t x = 0, y = 0;  // pointer_move, observer: screen pixels
  uint8_t button = 0;    // button_down/up: 0 left, 1 right, 2 middle
  uint8_t code = 0;      // key: code page 437 byte; special_key: scan code
  int status = 0;        // quit (a script's end): the program's exit status
  double speed = 1;      // speed (a script's, or the panel's as the log notes it); 0: fastest
};

// What the machine shows of its front panel: the host puts it in a title, a
// status line or on its buttons.
struct PanelState {
  bool paused = false;
  double speed = 1;            // 0: as fast as possible
  bool speed_changed = false;  // the speed was just changed: worth a moment's notice
};

// What the program holds, as it last showed it, and whether the machine plays
// a script: a host's link to what is on the screen (the page's address).
struct ProgramState {
  bool values_shown = false;  // the program has taken values since power-on
  // The source's speed and acceleration, the time between two emissions and
  // the wave's speed, in the order the program asks for them.
  std::array<float, 4> values{};
  // A lesson, values or a script the machine plays, until its last line is
  // carried out or the user takes the machine over.
  bool script_playing = false;
};

// A file that a replayed script asks for: a screenshot of the picture last
// shown, the start or the end of a recording of what is shown, or the
// observers' table (FILE.csv, with FILE-A.wav and FILE-B.wav beside it).
struct FileRequest {
  enum class Kind : uint8_t { shot, record, record_stop, observer_table };
  Kind kind = Kind::shot;
  std::string path;                      // shot, record, observer_table
  const Observers* observers = nullptr;  // observer_table: what to write
};

// The machine's own controls, which a host's keys and buttons work: pause,
// speed and the power button. A call may come at any moment, also from inside
// a wait of the host: it ends that wait (interruptions() grows), and the
// machine carries it out at its next poll, which then shows the panel's new
// state through Host::show_panel.
class FrontPanel {
 public:
  virtual void toggle_pause() = 0;
  // While paused: the machine runs on to its next refresh, showing what it
  // drew by then, and stands still again. Not paused: nothing.
  virtual void step_frame() = 0;
  virtual void change_speed(int doublings) = 0;  // +1 twice as fast, −1 half as fast
  virtual void power_off(int status) = 0;        // the window closed: end with status
  // Observers: one placed at a screen pixel of the drawing panel (the nearer
  // of two moved there; a point outside the panel is ignored), or all removed.
  virtual void place_observer(int16_t x, int16_t y) = 0;
  virtual void remove_observers() = 0;
  // As the machine last carried them out.
  virtual bool paused() const = 0;
  virtual double speed() const = 0;
  // The machine's time: nanoseconds of its emulated clock, which stands still
  // while it is paused and takes up none of the host's lateness. Recordings,
  // replayed scripts and the input log run on it.
  virtual uint64_t machine_time() const = 0;
  // Grows at every call above: a host's wait ends early when it changes.
  virtual uint32_t interruptions() const = 0;
  // The observers and what they heard, as the machine last worked it out.
  virtual const Observers& observers() const = 0;
  // The input script that replays the run from power-on up to now, recording
  // gif_name over the span from machine time from_ns; heading comes first.
  virtual std::string recorded_script(uint64_t from_ns, const std::string& gif_name,
                                      const std::string& heading) const = 0;

 protected:
  ~FrontPanel() = default;
};

// The program's own words, handed to the hosts at boot: the title, the stem
// of the files a user asks for, and how the front panel reads.
struct ProgramWords {
  const char* title = "";             // the window's title
  const char* file_stem = "";         // screenshots and recordings: STEM-YYYYMMDD-HHMMSS.png
  const char* paused = "";            // shown after the title while paused
  const char* speed = "";             // the speed's label, before ×N
  const char* fastest = "";           // the speed 0
  const char* recording = "";         // while recording: "(WORD M:SS)" after the title
  const char* recording_failed = "";  // a recording that could not be written: "(WORDS: why)"
  const char* listening = "";         // shown after the title while the observers are heard
  const char* placing = "";           // shown while the window waits for an observer's click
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
  // The drawing panel, where observers may stand: screen pixels, inclusive.
  ScreenPoint drawing_top_left, drawing_bottom_right;
  // The pixels the program draws in one refresh at speed 1: the machine
  // charges its drawing at this rate. 0: drawing takes no time.
  uint64_t pixels_per_refresh = 0;
};

// What the machine asks of a host, and when. Every call comes from the
// machine's poll, on the program's thread; none calls back into the machine
// but through the front panel, whose requests wait for the next poll.
class Host {
 public:
  virtual ~Host() = default;

  virtual const char* name() const = 0;
  // Opens the screen (the graphics start-up); on failure says why in one line.
  virtual bool open(std::string& error) = 0;
  // Closes the screen and completes the host's files.
  virtual void close() = 0;
  // A file the host was writing (a screenshot, a recording) could not be
  // completed: the run ends with kFilesFailed.
  virtual bool files_failed() const { return false; }

  // The host's clock, nanoseconds from an arbitrary start; a headless host's is
  // emulated and moves only by its waits. The machine keeps its own time and
  // only asks the host to wait until a moment of this clock: a host that comes
  // back late delays the next picture, never the machine's time.
  virtual uint64_t now_ns() = 0;
  // Waits until ns, or less when the front panel's interruptions() change.
  virtual void wait_until(uint64_t ns) = 0;
  // The program is idle: nothing changes before the host's next input event or
  // ns (UINT64_MAX: only input can change anything). The host waits for the
  // first of them; it may come back earlier for its own reasons (the machine
  // idles again) or later (the machine's time does not take it up), and at
  // once when the front panel's interruptions() change.
  virtual void idle_until(uint64_t ns) { wait_until(ns); }

  // Shows the screen; rows not marked dirty are unchanged since the last present.
  virtual void present(const Screen& screen) = 0;
  // The host's next input event (pointer moves, buttons, keys), if any: only
  // what the user did, translated. Called at most once per poll of the program.
  virtual bool next_event(InputEvent& event) = 0;
  // The machine is where it takes its input: at every poll, after the poll's
  // picture, and again and again while it is paused. What a host does at a
  // moment of the run that a replay must find again (its user's recording
  // starting or stopping) it does here.
  virtual void input_point() {}

  virtual void set_pointer_visible(bool visible) = 0;
  // A replayed script moved the program's pointer: a host whose pointer is the
  // system's own may put it there.
  virtual void move_pointer(int16_t /*x*/, int16_t /*y*/) {}
  virtual void tone(unsigned hz) = 0;  // 0 stops it
  // The front panel changed; a host without a panel of its own ignores it.
  virtual void show_panel(const PanelState&) {}
  // The observers changed: placed, moved, removed, or a frame of the
  // animation drawn while one is placed (new arrivals are at the end of each
  // observer's list). A host shows them beside the picture, never inside it.
  virtual void show_observers(const Observers&) {}
  // The program took new values, the script the machine plays began or
  // ended, or an observer was placed, moved or removed (panel()->observers()):
  // a host that links to what is on the screen shows it.
  virtual void show_program_state(const ProgramState&) {}
  // The program began or ended reading a typed line: a touch screen may bring
  // up its keyboard.
  virtual void show_line_reading(bool /*reading*/) {}
  // A replayed script's file; false with a one-line reason when it cannot be
  // written. A host without files refuses them all.
  virtual bool write_file(const FileRequest& /*request*/, std::string& error) {
    error = std::string("the ") + name() + " host writes no files";
    return false;
  }

  // The host's user can record the run (a window's F10): the machine then logs
  // every input since power-on, for the recording's script (recorded_script).
  virtual bool records_input() const { return false; }
  // A person works the host's front panel (its keys or buttons), so a
  // script's pause waits for them to resume; a host without one skips it.
  virtual bool has_front_panel() const { return false; }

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
