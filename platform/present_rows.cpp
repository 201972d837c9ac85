// The portable row conversion and the tables every conversion shares.
#include "platform/present_rows.h"

#include <algorithm>
#include <cstring>

#include "platform/screen.h"

namespace platform::rows {

void fill_tables(Tables& t, const uint32_t (&words)[16]) {
  for (size_t i = 0; i < 16; ++i) {
    t.words[i] = words[i];
    for (size_t k = 0; k < 4; ++k) t.planes[k][i] = static_cast<uint8_t>(words[i] >> (8 * k));
  }
  for (size_t second = 0; second < 16; ++second)
    for (size_t first = 0; first < 16; ++first)
      t.pairs[second << 4 | first] = uint64_t{words[second]} << 32 | words[first];
}

// Two pixels per table look-up; above scale 1 each word is then spread over
// its block from the right end back, so that no word is overwritten unread.
void portable(const uint8_t* indices, uint32_t* out, const Tables& t, size_t scale) {
  constexpr size_t kWidth = kScreenWidth;
  for (size_t x = 0; x < kWidth; x += 2) {
    const uint64_t both = t.pairs[(indices[x + 1] & 15u) << 4 | (indices[x] & 15u)];
    std::memcpy(out + x, &both, sizeof both);
  }
  if (scale == 1) return;
  for (size_t x = kWidth; x-- > 0;) std::fill_n(out + x * scale, scale, out[x]);
}

}  // namespace platform::rows
