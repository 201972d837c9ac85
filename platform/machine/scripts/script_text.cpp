// A script's own text: how an error line shows it, and the keys a typed text
// gives.
#include <string>

#include "platform/device/cp437.h"
#include "platform/hosts/shared/typed_text.h"
#include "platform/machine/scripts/script_reading.h"

namespace platform {
namespace {

constexpr size_t kShownCharacters = 80;  // of a script's own text in an error line

struct Escape {
  char letter;
  uint8_t code;
};

// Keys without a printable character, in a typed text.
constexpr Escape kEscapes[] = {{'n', 13}, {'b', 8}, {'e', 27}, {'\\', '\\'}};

bool is_control(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b < 0x20 || b == 0x7F;
}

// The length of the printable UTF-8 character at text[i], 0 when the bytes
// there are not one (a control character, a C1 control, a malformed sequence).
size_t printable_length(const std::string& text, size_t i) {
  const auto at = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b = at(i);
  if (b < 0x80) return b >= 0x20 && b != 0x7F ? 1 : 0;
  size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (b >= 0xC2 && b <= 0xDF) {
    length = 2;
    if (b == 0xC2) low = 0xA0;  // U+0080–U+009F are controls
  } else if (b >= 0xE0 && b <= 0xEF) {
    length = 3;
    if (b == 0xE0) low = 0xA0;
    if (b == 0xED) high = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    length = 4;
    if (b == 0xF0) low = 0x90;
    if (b == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (i + length > text.size() || at(i + 1) < low || at(i + 1) > high) return 0;
  for (size_t k = 2; k < length; ++k) {
    if (at(i + k) < 0x80 || at(i + k) > 0xBF) return 0;
  }
  return length;
}

// A script's own text as an error line shows it: at most kShownCharacters
// characters, each byte that is not part of a printable character as \xHH.
}  // namespace

std::string shown(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  size_t characters = 0;
  for (size_t i = 0; i < text.size();) {
    if (characters == kShownCharacters) return out + "...";
    ++characters;
    if (const size_t n = printable_length(text, i); n > 0) {
      out.append(text, i, n);
      i += n;
      continue;
    }
    const auto b = static_cast<unsigned char>(text[i++]);
    out += "\\x";
    out += kHex[b >> 4];
    out += kHex[b & 15u];
  }
  return out;
}

namespace {

// The key that types a character in a script: what a host's text gives, and
// Tab, which a script types as text.
int key_code_of(char32_t u) {
  if (u == '\t') return 9;
  const auto code = key_code_for_character(u);
  return code ? *code : -1;
}

// The bytes of U+FFFD end at text[i]: the decoder gives that character for a
// malformed sequence as well, and only this tells the two apart.
bool ends_replacement_character(const std::string& text, size_t i) {
  return i >= 2 && text.compare(i - 2, 3, "\xEF\xBF\xBD") == 0;
}

// The keys of a typed text, with its escapes.
}  // namespace

bool parse_text(const std::string& text, std::vector<InputEvent>& keys, std::string& error) {
  Utf8Decoder decoder;
  bool replacement = false;  // the byte fed completes a real U+FFFD
  const auto add = [&](char32_t u) {
    if (!error.empty()) return;
    if (u == Utf8Decoder::kInvalid && !replacement) {
      error = "type: the text is not UTF-8";
      return;
    }
    const int code = key_code_of(u);
    if (code < 0) {
      std::string character;
      append_utf8(character, u);
      error = "type: no key gives \"" + shown(character) + "\"";
    } else {
      keys.push_back(key_event(InputEvent::Type::key, static_cast<uint8_t>(code)));
    }
  };
  for (size_t i = 0; i < text.size() && error.empty(); ++i) {
    if (text[i] != '\\' || decoder.incomplete()) {
      replacement = decoder.incomplete() && ends_replacement_character(text, i);
      decoder.feed(static_cast<uint8_t>(text[i]), add);
      continue;
    }
    const char e = i + 1 < text.size() ? text[i + 1] : '\0';
    const Escape* escape = nullptr;
    for (const Escape& x : kEscapes) {
      if (x.letter == e) escape = &x;
    }
    if (escape == nullptr) {
      error = i + 1 >= text.size()
                  ? "type: a lone \\ at the end (\\\\ types a backslash)"
                  : "type: \\" + shown(std::string(1, e)) + " is not an escape (\\n \\b \\e \\\\)";
      return false;
    }
    keys.push_back(key_event(InputEvent::Type::key, escape->code));
    ++i;
  }
  if (error.empty() && decoder.incomplete()) error = "type: the text is not UTF-8";
  return error.empty();
}

bool has_control(const std::string& s) {
  for (char c : s) {
    if (is_control(c)) return true;
  }
  return false;
}

}  // namespace platform
