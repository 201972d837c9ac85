// Typed text as keys: any bytes, as a window's text input or a page's key
// events could bring them. Every key is a code of the code page that shows
// the character typed, never a control character, and a text of characters
// the code page has gives one key each, in order.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/device/cp437.h"
#include "platform/hosts/shared/typed_text.h"

namespace {

[[noreturn]] void fail(const char* what, uint32_t detail) {
  std::fprintf(stderr, "typed_text_fuzz: %s: %u\n", what, static_cast<unsigned>(detail));
  std::abort();
}

void check_key(const platform::InputEvent& key, char32_t typed) {
  if (key.type != platform::InputEvent::Type::key) fail("a key of another type", typed);
  if (key.code < 32 || key.code == 127) fail("a control code typed", key.code);
  if (platform::cp437_to_unicode(key.code) != typed) fail("a key that shows another", typed);
  const auto code = platform::key_code_for_character(typed);
  if (!code || *code != key.code) fail("two answers for one character", typed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Each four bytes as one character, whatever its value.
  for (size_t i = 0; i + 4 <= size; i += 4) {
    uint32_t value = 0;
    for (size_t b = 0; b < 4; ++b) value |= static_cast<uint32_t>(data[i + b]) << (8 * b);
    const char32_t u = static_cast<char32_t>(value);
    if (const auto key = platform::key_for_character(u)) check_key(*key, u);
  }

  // The bytes as a UTF-8 text, cut at its first NUL as a C string is.
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<char32_t> characters;
  platform::Utf8Decoder decoder;
  for (const char c : std::string(text.c_str())) {
    decoder.feed(static_cast<uint8_t>(c), [&](char32_t u) { characters.push_back(u); });
  }
  std::vector<char32_t> typed;
  for (const char32_t u : characters) {
    if (platform::key_for_character(u)) typed.push_back(u);
  }
  size_t next = 0;
  platform::keys_for_text(text.c_str(), [&](const platform::InputEvent& key) {
    if (next >= typed.size()) fail("more keys than characters with keys", key.code);
    check_key(key, typed[next++]);
  });
  if (next != typed.size()) fail("a character with a key dropped", static_cast<uint32_t>(next));
  return 0;
}
