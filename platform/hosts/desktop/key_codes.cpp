#include "platform/hosts/desktop/key_codes.h"

#include "platform/device/keyboard.h"

namespace platform::desktop {
namespace {

struct KeyCode {
  SDL_Keycode key;
  bool special;  // 0 then a scan code, else a character code
  uint8_t code;
};

constexpr KeyCode kKeys[] = {
    {SDLK_RETURN, false, 13},
    {SDLK_RETURN2, false, 13},
    {SDLK_KP_ENTER, false, 13},
    {SDLK_BACKSPACE, false, 8},
    {SDLK_TAB, false, 9},
    {SDLK_ESCAPE, false, 27},
    {SDLK_UP, true, kScanUp},
    {SDLK_DOWN, true, kScanDown},
    {SDLK_LEFT, true, kScanLeft},
    {SDLK_RIGHT, true, kScanRight},
    {SDLK_HOME, true, kScanHome},
    {SDLK_END, true, kScanEnd},
    {SDLK_PAGEUP, true, kScanPageUp},
    {SDLK_PAGEDOWN, true, kScanPageDown},
    {SDLK_INSERT, true, kScanInsert},
    {SDLK_DELETE, true, kScanDelete},
    {SDLK_F1, true, kScanF1},
    {SDLK_F2, true, kScanF1 + 1},
    {SDLK_F3, true, kScanF1 + 2},
    {SDLK_F4, true, kScanF1 + 3},
    {SDLK_F5, true, kScanF1 + 4},
    {SDLK_F6, true, kScanF1 + 5},
    {SDLK_F7, true, kScanF1 + 6},
    {SDLK_F8, true, kScanF1 + 7},
    {SDLK_F9, true, kScanF1 + 8},
};

// The keypad without Num Lock: its keys are the cursor and editing keys, and
// SDL sends no text for them.
constexpr KeyCode kKeypad[] = {
    {SDLK_KP_8, true, kScanUp},     {SDLK_KP_2, true, kScanDown},
    {SDLK_KP_4, true, kScanLeft},   {SDLK_KP_6, true, kScanRight},
    {SDLK_KP_7, true, kScanHome},   {SDLK_KP_1, true, kScanEnd},
    {SDLK_KP_9, true, kScanPageUp}, {SDLK_KP_3, true, kScanPageDown},
    {SDLK_KP_0, true, kScanInsert}, {SDLK_KP_PERIOD, true, kScanDelete},
};

bool from_table(const KeyCode* begin, const KeyCode* end, SDL_Keycode key, InputEvent& event) {
  for (const KeyCode* k = begin; k != end; ++k) {
    if (k->key != key) continue;
    event = InputEvent{};
    event.type = k->special ? InputEvent::Type::special_key : InputEvent::Type::key;
    event.code = k->code;
    return true;
  }
  return false;
}

}  // namespace

bool key_event_for(SDL_Keycode key, uint16_t modifiers, InputEvent& event) {
  if (from_table(std::begin(kKeys), std::end(kKeys), key, event)) return true;
  if ((modifiers & KMOD_NUM) != 0) return false;
  return from_table(std::begin(kKeypad), std::end(kKeypad), key, event);
}

}  // namespace platform::desktop
