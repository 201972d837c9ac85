// The portable row conversion and the tables every conversion shares.
#include "platform/hosts/shared/present_rows.h"

#include <algorithm>
#include <cstring>

#include "platform/device/screen.h"

namespace platform::rows {

void fill_tables(Tables& t, const uint32_t (&words)[16]) {
  for (size_t i = 0; i < 16; ++i) {
    t.words[i] = words[i];
    for (size_t k = 0; k < 4; ++k) t.planes[k][i] = static_cast<uint8_t>(words[i] >> (8 * k));
    t.doubles[i] = uint64_t{words[i]} << 32 | words[i];
  }
  t.uniform_top = true;
  for (size_t i = 1; i < 16; ++i) t.uniform_top = t.uniform_top && t.planes[3][i] == t.planes[3][0];
  for (size_t second = 0; second < 16; ++second)
    for (size_t first = 0; first < 16; ++first)
      t.pairs[second << 4 | first] = uint64_t{words[second]} << 32 | words[first];
}

namespace {

// Two pixels per table look-up, eight a step: the indices of a pair, masked,
// fold into one byte, (second << 4 | first), at every other byte of the word.
// The indices are kept on the way.
void words_of(const uint8_t* indices, uint8_t* kept, uint32_t* out, const Tables& t) {
  for (size_t x = 0; x < kScreenWidth; x += 8) {
    uint64_t v;
    std::memcpy(&v, indices + x, sizeof v);
    if (kept != nullptr) {
      uint64_t was;
      std::memcpy(&was, kept + x, sizeof was);
      if (was != v) std::memcpy(kept + x, &v, sizeof v);
    }
    v &= 0x0f0f0f0f0f0f0f0full;
    v |= v >> 4;
    std::memcpy(out + x, &t.pairs[v & 0xff], sizeof(uint64_t));
    std::memcpy(out + x + 2, &t.pairs[v >> 16 & 0xff], sizeof(uint64_t));
    std::memcpy(out + x + 4, &t.pairs[v >> 32 & 0xff], sizeof(uint64_t));
    std::memcpy(out + x + 6, &t.pairs[v >> 48 & 0xff], sizeof(uint64_t));
  }
}

}  // namespace

// Scales 2 and 3 write each pixel's word twice at once, and once more for 3;
// above them each word is spread over its block from the right end back, so
// that no word is overwritten unread.
void portable(const uint8_t* indices, uint8_t* kept, uint32_t* out, const Tables& t, size_t scale) {
  if (scale == 2 || scale == 3) {
    if (kept != nullptr) std::memcpy(kept, indices, kScreenWidth);
    for (size_t x = 0; x < kScreenWidth; ++x, out += scale) {
      const size_t i = indices[x] & 15u;
      std::memcpy(out, &t.doubles[i], sizeof t.doubles[i]);
      if (scale == 3) out[2] = t.words[i];
    }
    return;
  }
  words_of(indices, kept, out, t);
  if (scale == 1) return;
  for (size_t x = kScreenWidth; x-- > 0;) std::fill_n(out + x * scale, scale, out[x]);
}

}  // namespace platform::rows
