// Typed text to key events (template part of input.h).
#pragma once

#include "platform/cp437.h"
#include "platform/host.h"

namespace platform::desktop {

template <typename Emit>
void text_events(const char* utf8, Emit&& emit) {
  Utf8Decoder decoder;
  for (const char* p = utf8; *p != '\0'; ++p) {
    decoder.feed(static_cast<uint8_t>(*p), [&](char32_t u) {
      const uint8_t code = cp437_from_unicode(u);
      // A character the code page lacks types nothing, and text never carries
      // control codes: those come as key events.
      if (code == kCp437Replacement && u != U'?') return;
      if (code < 32 || code == 127) return;
      InputEvent e;
      e.type = InputEvent::Type::key;
      e.code = code;
      emit(e);
    });
  }
}

}  // namespace platform::desktop
