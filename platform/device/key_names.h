// The keyboard's named keys, the ones that are not typed text (Enter, Escape,
// the arrows, the function and editing keys), each once: the code the key
// queue holds for it and the names the layers above know it by (a script's
// `key` word, the page's KeyboardEvent.key). The window and the page keep a few
// keys for their own commands (recording, full screen, screenshot, pause,
// speed): those never reach the program from a person, only from a script.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/device/keyboard.h"

namespace platform {

enum class KeyKind : uint8_t {
  character,  // the queue holds its character code (Enter is 13)
  scan,       // the queue holds 0, then its scan code
  none,       // the program is given nothing for it (Pause)
};

struct NamedKey {
  const char* script_name;  // the word of a script's `key` line; null: no script names it
  KeyKind kind;
  uint8_t code;
  const char* dom_key;  // KeyboardEvent.key in the page
  bool host_keeps;      // the window and the page take it for themselves
};

inline constexpr NamedKey kNamedKeys[] = {
    {"up", KeyKind::scan, kScanUp, "ArrowUp", false},
    {"down", KeyKind::scan, kScanDown, "ArrowDown", false},
    {"left", KeyKind::scan, kScanLeft, "ArrowLeft", false},
    {"right", KeyKind::scan, kScanRight, "ArrowRight", false},
    {"enter", KeyKind::character, 13, "Enter", false},
    {"escape", KeyKind::character, 27, "Escape", false},
    {"backspace", KeyKind::character, 8, "Backspace", false},
    {"tab", KeyKind::character, 9, "Tab", false},
    {"f1", KeyKind::scan, kScanF1, "F1", false},
    {"f2", KeyKind::scan, kScanF1 + 1, "F2", false},
    {"f3", KeyKind::scan, kScanF1 + 2, "F3", false},
    {"f4", KeyKind::scan, kScanF1 + 3, "F4", false},
    {"f5", KeyKind::scan, kScanF1 + 4, "F5", false},
    // A frame on while paused, speed, pause, recording, full screen,
    // screenshot; a script still gives them to the program, since it plays
    // past the host.
    {"f6", KeyKind::scan, kScanF1 + 5, "F6", true},
    {"f7", KeyKind::scan, kScanF1 + 6, "F7", true},
    {"f8", KeyKind::scan, kScanF1 + 7, "F8", true},
    {"f9", KeyKind::scan, kScanF1 + 8, "F9", true},
    {"f10", KeyKind::scan, kScanF1 + 9, "F10", true},
    {"f11", KeyKind::scan, kScanF11, "F11", true},
    {"f12", KeyKind::scan, kScanF12, "F12", true},
    {"home", KeyKind::scan, kScanHome, "Home", false},
    {"end", KeyKind::scan, kScanEnd, "End", false},
    {"pageup", KeyKind::scan, kScanPageUp, "PageUp", false},
    {"pagedown", KeyKind::scan, kScanPageDown, "PageDown", false},
    {"insert", KeyKind::scan, kScanInsert, "Insert", false},
    {"delete", KeyKind::scan, kScanDelete, "Delete", false},
    {nullptr, KeyKind::none, 0, "Pause", true},
};

namespace key_names_detail {

constexpr bool same(const char* name, std::string_view wanted) {
  return name != nullptr && std::string_view(name) == wanted;
}

// Each name and each code on one row only: a key written by one name or code
// reads back as the same key.
constexpr bool rows_distinct() {
  constexpr size_t n = sizeof kNamedKeys / sizeof kNamedKeys[0];
  for (size_t i = 0; i < n; ++i) {
    const NamedKey& a = kNamedKeys[i];
    for (size_t j = i + 1; j < n; ++j) {
      const NamedKey& b = kNamedKeys[j];
      if (a.script_name != nullptr && same(b.script_name, a.script_name)) return false;
      if (same(b.dom_key, a.dom_key)) return false;
      if (a.kind != KeyKind::none && a.kind == b.kind && a.code == b.code) return false;
    }
  }
  return true;
}
static_assert(rows_distinct(), "two rows of kNamedKeys share a name or a code");

// Reached only for a name that is no row. Not constexpr: a constant evaluation
// that gets here stops the build.
[[noreturn]] inline void no_key_has_this_script_name() {
  std::abort();
}

}  // namespace key_names_detail

// The row a script's `key` word names; null for none.
constexpr const NamedKey* key_by_script_name(std::string_view name) {
  for (const NamedKey& k : kNamedKeys) {
    if (key_names_detail::same(k.script_name, name)) return &k;
  }
  return nullptr;
}

// The row of the page's KeyboardEvent.key; null for none.
constexpr const NamedKey* key_by_dom_name(std::string_view name) {
  for (const NamedKey& k : kNamedKeys) {
    if (key_names_detail::same(k.dom_key, name)) return &k;
  }
  return nullptr;
}

// The row whose key the queue holds as this kind and code; null for none.
constexpr const NamedKey* key_by_code(KeyKind kind, uint8_t code) {
  for (const NamedKey& k : kNamedKeys) {
    if (k.kind == kind && k.code == code && kind != KeyKind::none) return &k;
  }
  return nullptr;
}

// The row a script names, where the name is known when compiling: a name that
// is no row stops the build.
constexpr const NamedKey& named_key(std::string_view script_name) {
  for (const NamedKey& k : kNamedKeys) {
    if (key_names_detail::same(k.script_name, script_name)) return k;
  }
  key_names_detail::no_key_has_this_script_name();
}

}  // namespace platform
