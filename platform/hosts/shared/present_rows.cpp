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
    std::fill_n(t.runs[i], 8, words[i]);
  }
  t.uniform_top = true;
  for (size_t i = 1; i < 16; ++i) t.uniform_top = t.uniform_top && t.planes[3][i] == t.planes[3][0];
  for (size_t second = 0; second < 16; ++second)
    for (size_t first = 0; first < 16; ++first) {
      const uint64_t both = uint64_t{words[second]} << 32 | words[first];
      t.pairs[second << 4 | first] = both;
      const uint8_t bytes[2] = {static_cast<uint8_t>(first), static_cast<uint8_t>(second)};
      uint16_t key;
      std::memcpy(&key, bytes, sizeof key);
      t.pairs_by_bytes[key] = both;
    }
}

namespace {

constexpr size_t kWidth = kScreenWidth;

uint64_t eight_of(const uint8_t* indices) {
  uint64_t v;
  std::memcpy(&v, indices, sizeof v);
  return v;
}

// Eight pixels of one index laid out for scale 1, 2 or 3: its word twice, by
// stores the compiler may widen.
template <size_t layout>
void fill8(uint32_t* out, uint64_t two) {
  for (size_t k = 0; k < 8 * layout; k += 2) std::memcpy(out + k, &two, sizeof two);
}

// Two pixels per table look-up, eight a step: the indices of a pair, masked,
// fold into one byte, (second << 4 | first), at every other byte of the word.
void words8(const uint8_t* indices, uint8_t* kept, uint32_t* out, const Tables& t) {
  uint64_t v = eight_of(indices);
  std::memcpy(kept, &v, sizeof v);
  v &= 0x0f0f0f0f0f0f0f0full;
  v |= v >> 4;
  std::memcpy(out, &t.pairs[v & 0xff], sizeof(uint64_t));
  std::memcpy(out + 2, &t.pairs[v >> 16 & 0xff], sizeof(uint64_t));
  std::memcpy(out + 4, &t.pairs[v >> 32 & 0xff], sizeof(uint64_t));
  std::memcpy(out + 6, &t.pairs[v >> 48 & 0xff], sizeof(uint64_t));
}
// Sixteen pixels a step, as words8 does eight, with two pairs written by one
// 16-byte store: the stores set the pace, and this makes 6 of the 10.
void store_two_pairs(uint32_t* out, const uint64_t* first, const uint64_t* second) {
  uint64_t both[2];
  std::memcpy(&both[0], first, sizeof both[0]);
  std::memcpy(&both[1], second, sizeof both[1]);
  std::memcpy(out, both, sizeof both);
}
void words16_masked(uint64_t low, uint64_t high, uint32_t* out, const Tables& t) {
  low &= 0x0f0f0f0f0f0f0f0full;
  high &= 0x0f0f0f0f0f0f0f0full;
  low |= low >> 4;
  high |= high >> 4;
  store_two_pairs(out, &t.pairs[low & 0xff], &t.pairs[low >> 16 & 0xff]);
  store_two_pairs(out + 4, &t.pairs[low >> 32 & 0xff], &t.pairs[low >> 48 & 0xff]);
  store_two_pairs(out + 8, &t.pairs[high & 0xff], &t.pairs[high >> 16 & 0xff]);
  store_two_pairs(out + 12, &t.pairs[high >> 32 & 0xff], &t.pairs[high >> 48 & 0xff]);
}
// Indices below 16, as the screen holds them, key their pairs as they lie: each
// pair's two bytes are read as one word and looked up, with no masks, folds or
// shifts. Any other byte takes the masked way.
uint64_t key_of(const uint8_t* indices) {
  uint16_t key;
  std::memcpy(&key, indices, sizeof key);
  return key;
}
void words16(const uint8_t* indices, uint8_t* kept, uint32_t* out, const Tables& t) {
  const uint64_t low = eight_of(indices), high = eight_of(indices + 8);
  std::memcpy(kept, indices, 16);
  if (((low | high) & 0xf0f0f0f0f0f0f0f0ull) != 0) return words16_masked(low, high, out, t);
  const uint64_t* p = t.pairs_by_bytes;
  for (size_t k = 0; k < 16; k += 4)
    store_two_pairs(out + k, &p[key_of(indices + k)], &p[key_of(indices + k + 2)]);
}
void words_of(const uint8_t* indices, uint8_t* kept, size_t x, size_t end, uint32_t* out,
              const Tables& t) {
  for (size_t steps = (end - x) / 16; steps > 0; --steps, x += 16)
    words16(indices + x, kept + x, out + x, t);
  if (x < end) words8(indices + x, kept + x, out + x, t);
}

// Scales 2 and 3: each pixel's word twice at once, and once more for 3.
void doubled(const uint8_t* indices, size_t x, size_t end, uint32_t* out, const Tables& t,
             size_t scale) {
  for (out += x * scale; x < end; ++x, out += scale) {
    const size_t i = indices[x] & 15u;
    std::memcpy(out, &t.doubles[i], sizeof t.doubles[i]);
    if (scale == 3) out[2] = t.words[i];
  }
}

// The steps of eight pixels of one index at either end of the row, filled
// with its words laid out for scale 1, 2 or 3; what lies between is left.
struct Ends {
  size_t first, end;
};
template <size_t layout>
Ends ends(const uint8_t* indices, uint8_t* kept, uint32_t* out, const Tables& t) {
  constexpr uint64_t kEveryByte = 0x0101010101010101ull;
  size_t x = 0, end = kWidth;
  const uint64_t head = indices[0] * kEveryByte, head_two = t.pairs[(indices[0] & 15u) * 17];
  for (; x < end && eight_of(indices + x) == head; x += 8) {
    std::memcpy(kept + x, &head, sizeof head);
    fill8<layout>(out + x * layout, head_two);
  }
  const uint64_t tail = indices[kWidth - 1] * kEveryByte;
  const uint64_t tail_two = t.pairs[(indices[kWidth - 1] & 15u) * 17];
  for (; end > x && eight_of(indices + end - 8) == tail; end -= 8) {
    std::memcpy(kept + end - 8, &tail, sizeof tail);
    fill8<layout>(out + (end - 8) * layout, tail_two);
  }
  return {x, end};
}

}  // namespace

// The steps of eight pixels of one index at either end of the row are filled
// with its word. Above scale 3 each scale-1 word is spread over its block from
// the right end back, so that no word is overwritten unread.
void portable(const uint8_t* indices, uint8_t* kept, uint32_t* out, const Tables& t, size_t scale) {
  if (scale == 2 || scale == 3) {
    const Ends e = scale == 2 ? ends<2>(indices, kept, out, t) : ends<3>(indices, kept, out, t);
    std::memcpy(kept + e.first, indices + e.first, e.end - e.first);
    doubled(indices, e.first, e.end, out, t, scale);
    return;
  }
  const Ends e = ends<1>(indices, kept, out, t);
  words_of(indices, kept, e.first, e.end, out, t);
  if (scale == 1) return;
  for (size_t x = kWidth; x-- > 0;) std::fill_n(out + x * scale, scale, out[x]);
}

}  // namespace platform::rows
