// The one rule for typed text, through every way text comes in: a script's
// `type` line, the window's UTF-8 text input and the page's code points. Where
// a character has no key the script refuses the line and the hosts drop it.
#include "platform/hosts/shared/typed_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/device/cp437.h"
#include "platform/machine/scripts/script.h"

namespace {

using Codes = std::vector<int>;

// The script reader's keys, or nothing when it refuses the line.
std::optional<Codes> through_script(const std::string& text) {
  platform::Script s;
  std::string error;
  if (!platform::parse_script("type " + text, "t.script", s, error)) return std::nullopt;
  Codes codes;
  for (const auto& e : s.commands.at(0).events) codes.push_back(e.code);
  return codes;
}

// The window's path: a whole UTF-8 text event.
Codes through_window(const std::string& text) {
  Codes codes;
  platform::keys_for_text(text.c_str(), [&](const platform::InputEvent& e) {
    EXPECT_EQ(e.type, platform::InputEvent::Type::key);
    codes.push_back(e.code);
  });
  return codes;
}

// The page's path: one call per code point.
Codes through_page(const std::string& text) {
  Codes codes;
  platform::Utf8Decoder decoder;
  for (const char c : text) {
    decoder.feed(static_cast<uint8_t>(c), [&](char32_t u) {
      if (const auto key = platform::key_for_character(u)) codes.push_back(key->code);
    });
  }
  return codes;
}

TEST(TypedText, EveryPathGivesTheSameKeysWhereAKeyTypesTheCharacter) {
  struct Case {
    const char* text;
    Codes hosts;                  // the window and the page
    std::optional<Codes> script;  // nothing: the script refuses the line
  };
  const Case cases[] = {
      {"Az9 ,.", {'A', 'z', '9', ' ', ',', '.'}, Codes{'A', 'z', '9', ' ', ',', '.'}},
      {"\xC3\xA0\xC3\xA8", {0x85, 0x8A}, Codes{0x85, 0x8A}},  // à è
      {"\xCF\x80\xC2\xB0", {0xE3, 0xF8}, Codes{0xE3, 0xF8}},  // π °
      {"?", {'?'}, Codes{'?'}},
      // Tab is text in a script; a host sends it as a key of its own.
      {"a\tb", {'a', 'b'}, Codes{'a', 9, 'b'}},
      // A character the code page lacks.
      {"5\xE2\x82\xAC", {'5'}, std::nullopt},  // €
      {"\xEF\xBF\xBD", {}, std::nullopt},      // U+FFFD itself
      {"x\x01y", {'x', 'y'}, std::nullopt},    // a control character
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(through_window(c.text), c.hosts);
    EXPECT_EQ(through_page(c.text), c.hosts);
    EXPECT_EQ(through_script(c.text), c.script);
  }
}

}  // namespace
