#include "platform/hosts/desktop/key_codes.h"

#include "platform/device/key_names.h"

namespace platform::desktop {
namespace {

// Which SDL key is which row of the keyboard's table; the codes are the table's.
struct SdlKey {
  SDL_Keycode sdl;
  const NamedKey* key;
};

constexpr SdlKey kKeys[] = {
    {SDLK_RETURN, &named_key("enter")},   {SDLK_RETURN2, &named_key("enter")},
    {SDLK_KP_ENTER, &named_key("enter")}, {SDLK_BACKSPACE, &named_key("backspace")},
    {SDLK_TAB, &named_key("tab")},        {SDLK_ESCAPE, &named_key("escape")},
    {SDLK_UP, &named_key("up")},          {SDLK_DOWN, &named_key("down")},
    {SDLK_LEFT, &named_key("left")},      {SDLK_RIGHT, &named_key("right")},
    {SDLK_HOME, &named_key("home")},      {SDLK_END, &named_key("end")},
    {SDLK_PAGEUP, &named_key("pageup")},  {SDLK_PAGEDOWN, &named_key("pagedown")},
    {SDLK_INSERT, &named_key("insert")},  {SDLK_DELETE, &named_key("delete")},
    {SDLK_F1, &named_key("f1")},          {SDLK_F2, &named_key("f2")},
    {SDLK_F3, &named_key("f3")},          {SDLK_F4, &named_key("f4")},
    {SDLK_F5, &named_key("f5")},
};

// The keypad without Num Lock: its keys are the cursor and editing keys, and
// SDL sends no text for them.
constexpr SdlKey kKeypad[] = {
    {SDLK_KP_8, &named_key("up")},     {SDLK_KP_2, &named_key("down")},
    {SDLK_KP_4, &named_key("left")},   {SDLK_KP_6, &named_key("right")},
    {SDLK_KP_7, &named_key("home")},   {SDLK_KP_1, &named_key("end")},
    {SDLK_KP_9, &named_key("pageup")}, {SDLK_KP_3, &named_key("pagedown")},
    {SDLK_KP_0, &named_key("insert")}, {SDLK_KP_PERIOD, &named_key("delete")},
};

// The keys the window keeps (host_keys.cpp) take them before the program can.
template <size_t N>
constexpr bool none_kept(const SdlKey (&keys)[N]) {
  for (const SdlKey& k : keys) {
    if (k.key->host_keeps) return false;
  }
  return true;
}
static_assert(none_kept(kKeys) && none_kept(kKeypad), "a key the window keeps is translated");

template <size_t N>
bool from_table(const SdlKey (&keys)[N], SDL_Keycode sdl, InputEvent& event) {
  for (const SdlKey& k : keys) {
    if (k.sdl != sdl) continue;
    event = InputEvent{};
    event.type =
        k.key->kind == KeyKind::scan ? InputEvent::Type::special_key : InputEvent::Type::key;
    event.code = k.key->code;
    return true;
  }
  return false;
}

}  // namespace

bool key_event_for(SDL_Keycode key, uint16_t modifiers, InputEvent& event) {
  if (from_table(kKeys, key, event)) return true;
  if ((modifiers & KMOD_NUM) != 0) return false;
  return from_table(kKeypad, key, event);
}

}  // namespace platform::desktop
