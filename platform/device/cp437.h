// Code page 437, the character set of the console's glyphs: the Unicode
// character each of its 256 codes shows, the code for a Unicode character, a
// UTF-8 decoder that keeps an incomplete sequence across calls, and the one
// UTF-8 encoder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Shown for a character the code page lacks and for malformed UTF-8.
constexpr uint8_t kCp437Replacement = '?';

// The Unicode character shown by code c. Codes 1–31 and 127 are their glyphs
// (☺ … ▼, ⌂); code 0 is U+0000.
char32_t cp437_to_unicode(uint8_t c);

// The code that shows u. Characters below U+0080 are their own code, so the
// control characters keep their meaning; a character the code page lacks gives
// kCp437Replacement.
uint8_t cp437_from_unicode(char32_t u);

// A UTF-8 decoder fed one byte at a time. A malformed sequence (stray
// continuation byte, overlong form, surrogate, beyond U+10FFFF, or cut short by
// a byte that cannot continue it) yields U+FFFD once, and the byte that broke it
// starts afresh.
class Utf8Decoder {
 public:
  static constexpr char32_t kInvalid = 0xFFFD;

  // Calls emit(char32_t) for each character the byte completes (at most two).
  template <typename Emit>
  void feed(uint8_t byte, Emit&& emit) {
    if (pending_ > 0) {
      if ((byte & 0xC0u) == 0x80u && byte >= low_ && byte <= high_) {
        code_ = (code_ << 6) | (byte & 0x3Fu);
        low_ = 0x80;
        high_ = 0xBF;
        if (--pending_ == 0) emit(code_);
        return;
      }
      pending_ = 0;
      emit(kInvalid);
    }
    start(byte, emit);
  }

  // True while a sequence has begun and not ended.
  bool incomplete() const { return pending_ > 0; }
  void reset() { pending_ = 0; }

 private:
  template <typename Emit>
  void start(uint8_t byte, Emit&& emit) {
    low_ = 0x80;
    high_ = 0xBF;
    if (byte < 0x80u) {
      emit(static_cast<char32_t>(byte));
    } else if (byte >= 0xC2u && byte <= 0xDFu) {
      begin(byte & 0x1Fu, 1);
    } else if (byte >= 0xE0u && byte <= 0xEFu) {
      begin(byte & 0x0Fu, 2);
      if (byte == 0xE0u) low_ = 0xA0;   // no overlong forms
      if (byte == 0xEDu) high_ = 0x9F;  // no surrogates
    } else if (byte >= 0xF0u && byte <= 0xF4u) {
      begin(byte & 0x07u, 3);
      if (byte == 0xF0u) low_ = 0x90;   // no overlong forms
      if (byte == 0xF4u) high_ = 0x8F;  // nothing past U+10FFFF
    } else {
      emit(kInvalid);  // continuation byte without a start, C0, C1, F5–FF
    }
  }

  void begin(unsigned bits, int continuation_bytes) {
    code_ = bits;
    pending_ = continuation_bytes;
  }

  char32_t code_ = 0;
  int pending_ = 0;     // continuation bytes still to come
  uint8_t low_ = 0x80;  // range of the next continuation byte
  uint8_t high_ = 0xBF;
};

// A whole UTF-8 text as code page 437 codes, one per character; an incomplete
// sequence at the end counts as one malformed character.
std::string utf8_to_cp437(std::string_view utf8);

// Appends u as UTF-8, in one to four bytes; a surrogate or a code beyond
// U+10FFFF, which no text holds, as U+FFFD.
void append_utf8(std::string& out, char32_t u);

}  // namespace platform
