// The one UTF-8 encoder: each length's first and last character, what no text
// holds, and every character of the code page back through the decoder.
#include <gtest/gtest.h>

#include <string>

#include "platform/device/cp437.h"

namespace {

std::string utf8(char32_t u) {
  std::string out;
  platform::append_utf8(out, u);
  return out;
}

TEST(Utf8, EncodesEveryLengthAndDecodesBack) {
  struct Case {
    char32_t u;
    const char* bytes;
  } cases[] = {
      {0x41, "A"},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0xE0, "\xC3\xA0"},  // à
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0x263A, "\xE2\x98\xBA"},  // ☺, code 1's glyph
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x1F600, "\xF0\x9F\x98\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
      // No text holds these: the replacement character stands for them.
      {0xD800, "\xEF\xBF\xBD"},
      {0xDFFF, "\xEF\xBF\xBD"},
      {0x110000, "\xEF\xBF\xBD"},
      {0xFFFFFFFF, "\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.u));
    const std::string bytes = utf8(c.u);
    EXPECT_EQ(bytes, c.bytes);
    platform::Utf8Decoder decoder;
    std::u32string decoded;
    for (char b : bytes) decoder.feed(static_cast<uint8_t>(b), [&](char32_t u) { decoded += u; });
    EXPECT_FALSE(decoder.incomplete());
    EXPECT_EQ(decoded, std::u32string(1, c.u > 0x10FFFF || (c.u >= 0xD800 && c.u <= 0xDFFF)
                                             ? platform::Utf8Decoder::kInvalid
                                             : c.u));
  }
  EXPECT_EQ(utf8(0), std::string(1, '\0'));
}

TEST(Utf8, EveryCodePageCharacterComesBackAsItsCode) {
  for (int code = 0; code < 256; ++code) {
    const auto c = static_cast<uint8_t>(code);
    const std::string text = utf8(platform::cp437_to_unicode(c));
    EXPECT_EQ(platform::utf8_to_cp437(text), std::string(1, static_cast<char>(c))) << code;
  }
}

}  // namespace
