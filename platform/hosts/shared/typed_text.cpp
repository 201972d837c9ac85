/*
 * Turns a character into its code page code, then wraps that in a key event.
 */
#include "platform/hosts/shared/typed_text.h"

namespace platform {

std::optional<uint8_t> key_code_for_character(char32_t u) {
  const uint8_t code = cp437_from_unicode(u);
  // The replacement code means a miss unless u is that very character.
  if (code == kCp437Replacement && u != kCp437Replacement) return std::nullopt;
  // Tests the code, not u.
  if (code < 0x20 || code == 0x7F) return std::nullopt;
  return code;
}

std::optional<InputEvent> key_for_character(char32_t u) {
  const auto code = key_code_for_character(u);
  if (!code) return std::nullopt;
  InputEvent e;
  e.type = InputEvent::Type::key;
  e.code = *code;
  return e;
}

}  // namespace platform
