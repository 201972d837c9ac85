// What the host makes of SDL's keys: the key code of a key without text of its
// own, as the keyboard queue holds it. Typed text goes through the shared rule
// of typed_text.h.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/host.h"

namespace platform::desktop {

// The key code of a key without text of its own (Enter, Backspace, Tab, Escape,
// arrows, F1–F6, the editing keys: the rows of the keyboard's table the window
// does not keep for itself; F4 and F5, the observers' keys, are taken by
// host_keys.cpp before they get here); false for keys that give text or nothing.
bool key_event_for(SDL_Keycode key, uint16_t modifiers, InputEvent& event);

}  // namespace platform::desktop
