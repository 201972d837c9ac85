// What a host (desktop window, browser page, headless memory) provides to the
// emulated PC: it presents frames, delivers input events, tells the time, waits
// and plays a tone. It decides nothing about the program; the rules live in the
// devices.
#pragma once

#include <cstdint>
#include <string>

#include "platform/screen.h"

namespace platform {

struct InputEvent {
  enum class Type : uint8_t { pointer_move, button_down, button_up, key, special_key, quit };
  Type type = Type::pointer_move;
  int16_t x = 0, y = 0;  // pointer_move: screen pixels
  uint8_t button = 0;    // button_down/up: 0 left, 1 right, 2 middle
  uint8_t code = 0;      // key: code page 437 byte; special_key: scan code
  int status = 0;        // quit: the program's exit status
};

class Host {
 public:
  virtual ~Host() = default;

  virtual const char* name() const = 0;
  // Opens the screen; on failure says why in one line.
  virtual bool open(std::string& error) = 0;
  virtual void close() = 0;

  // The host's clock, nanoseconds from an arbitrary start; a headless host's is
  // emulated and moves only by wait_until.
  virtual uint64_t now_ns() = 0;
  virtual void wait_until(uint64_t ns) = 0;
  // A poll found nothing changed: waits until ns. A host whose wake-ups are
  // dear (a browser tab) may wait on until its next input event, since nothing
  // changes before one.
  virtual void idle_until(uint64_t ns) { wait_until(ns); }

  // Shows the screen; rows not marked dirty are unchanged since the last present.
  virtual void present(const Screen& screen) = 0;
  // The next input event, if any; called at most once per poll of the program.
  virtual bool next_event(InputEvent& event) = 0;

  virtual void set_pointer_visible(bool visible) = 0;
  virtual void tone(unsigned hz) = 0;  // 0 stops it
};

}  // namespace platform
