// What the host makes of SDL's input: key events and typed text as the key
// codes of the keyboard queue, and a queue that hands the machine one event per
// poll, pointer moves merged, buttons and keys never dropped.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>

#include "platform/host.h"

namespace platform::desktop {

// The key code of a key without text of its own (Enter, Backspace, Tab, Escape,
// arrows, F1–F10, the editing keys); false for keys that give text or nothing.
bool key_event_for(SDL_Keycode key, uint16_t modifiers, InputEvent& event);

// Typed UTF-8 text as key events, one per character the code page has.
template <typename Emit>
void text_events(const char* utf8, Emit&& emit);

class InputQueue {
 public:
  // A move right after a move replaces it.
  void push(const InputEvent& event);
  bool pop(InputEvent& event);
  bool empty() const { return events_.empty(); }
  void clear() { events_.clear(); }

 private:
  std::deque<InputEvent> events_;
};

}  // namespace platform::desktop

#include "platform/desktop/input_text.h"
