// Typed text as keys of the keyboard queue, the one rule for every way text
// comes in (a window's text input, a page's key events, a script's `type`):
// each character the code page has is one key with its code; control
// characters are not text (they come as keys of their own), and a character
// the code page lacks has no key. A host drops what has no key; the script
// reader refuses it.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/device/cp437.h"
#include "platform/host.h"

namespace platform {

// The code page 437 code that types u, if a key types it.
std::optional<uint8_t> key_code_for_character(char32_t u);

// The key event that types u, if any.
std::optional<InputEvent> key_for_character(char32_t u);

// Each character of a UTF-8 text that a key types, as its key event; the rest
// is dropped.
template <typename Emit>
void keys_for_text(const char* utf8, Emit&& emit) {
  Utf8Decoder decoder;
  for (const char* p = utf8; *p != '\0'; ++p) {
    decoder.feed(static_cast<uint8_t>(*p), [&](char32_t u) {
      if (const auto key = key_for_character(u)) emit(*key);
    });
  }
}

}  // namespace platform
