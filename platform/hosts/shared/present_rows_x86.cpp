// The row conversions for x86 processors with SSSE3 and with AVX2, compiled for
// those instructions alone and chosen at run time: sixteen (or thirty-two)
// indices at once, each byte of the words looked up by one byte shuffle, the
// bytes interleaved into words, the words spread over scales 2 and 3 by dword
// shuffles. Other scales spread the scale-1 words as the portable one does.
// The steps of one index at either end of a row are stored as that index's
// word: one compare a step instead of the look-ups and the interleave.
#include "platform/hosts/shared/present_rows.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include <algorithm>

#include "platform/device/screen.h"

namespace platform::rows {
namespace {

constexpr size_t kWidth = kScreenWidth;

// Widens scale-1 words in place, from the right end back.
void spread_in_place(uint32_t* out, size_t scale) {
  for (size_t x = kWidth; x-- > 0;) std::fill_n(out + x * scale, scale, out[x]);
}

// ---- SSSE3: sixteen pixels a step ----

struct Planes128 {
  __m128i p0, p1, p2, p3;
};

// The words of sixteen indices, in order, as four registers.
template <bool uniform_top>
[[gnu::target("ssse3"), gnu::always_inline]] inline void words16(const uint8_t* indices,
                                                                 uint8_t* kept, const Planes128& p,
                                                                 __m128i (&w)[4]) {
  const __m128i loaded = _mm_loadu_si128(reinterpret_cast<const __m128i*>(indices));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(kept), loaded);
  const __m128i i = _mm_and_si128(loaded, _mm_set1_epi8(15));
  const __m128i b0 = _mm_shuffle_epi8(p.p0, i), b1 = _mm_shuffle_epi8(p.p1, i);
  const __m128i b2 = _mm_shuffle_epi8(p.p2, i);
  const __m128i b3 = uniform_top ? p.p3 : _mm_shuffle_epi8(p.p3, i);
  const __m128i lo01 = _mm_unpacklo_epi8(b0, b1), hi01 = _mm_unpackhi_epi8(b0, b1);
  const __m128i lo23 = _mm_unpacklo_epi8(b2, b3), hi23 = _mm_unpackhi_epi8(b2, b3);
  w[0] = _mm_unpacklo_epi16(lo01, lo23);
  w[1] = _mm_unpackhi_epi16(lo01, lo23);
  w[2] = _mm_unpacklo_epi16(hi01, hi23);
  w[3] = _mm_unpackhi_epi16(hi01, hi23);
}

// Sixteen pixels from indices as words at o, laid out for scale 1, 2 or 3.
template <bool uniform_top, size_t scale>
[[gnu::target("ssse3"), gnu::always_inline]] inline void step16(const uint8_t* indices,
                                                                uint8_t* kept, __m128i* o,
                                                                const Planes128& p) {
  __m128i w[4];
  words16<uniform_top>(indices, kept, p, w);
  for (int j = 0; j < 4; ++j) {
    if constexpr (scale == 2) {
      _mm_storeu_si128(o + 2 * j, _mm_shuffle_epi32(w[j], 0x50));      // a a b b
      _mm_storeu_si128(o + 2 * j + 1, _mm_shuffle_epi32(w[j], 0xfa));  // c c d d
    } else if constexpr (scale == 3) {
      _mm_storeu_si128(o + 3 * j, _mm_shuffle_epi32(w[j], 0x40));      // a a a b
      _mm_storeu_si128(o + 3 * j + 1, _mm_shuffle_epi32(w[j], 0xa5));  // b b c c
      _mm_storeu_si128(o + 3 * j + 2, _mm_shuffle_epi32(w[j], 0xfe));  // c d d d
    } else {
      _mm_storeu_si128(o + j, w[j]);
    }
  }
}

// Whether the sixteen indices are all the byte in every lane of same.
[[gnu::target("ssse3"), gnu::always_inline]] inline bool all16(const uint8_t* indices,
                                                               __m128i same) {
  const __m128i loaded = _mm_loadu_si128(reinterpret_cast<const __m128i*>(indices));
  return _mm_movemask_epi8(_mm_cmpeq_epi8(loaded, same)) == 0xffff;
}

// One row laid out for scale 1, 2 or 3: scale registers of words a four pixels.
template <bool uniform_top, size_t scale>
[[gnu::target("ssse3")]] void row16(const uint8_t* indices, uint8_t* kept, uint32_t* out,
                                    const Tables& t) {
  const auto* planes = reinterpret_cast<const __m128i*>(t.planes);
  const Planes128 p{_mm_load_si128(planes), _mm_load_si128(planes + 1), _mm_load_si128(planes + 2),
                    _mm_load_si128(planes + 3)};
  auto* o = reinterpret_cast<__m128i*>(out);
  const auto* runs = reinterpret_cast<const __m128i*>(t.runs);  // two registers an index
  constexpr size_t kStep = 4 * scale;                           // registers a step
  const uint8_t *x = indices, *end = indices + kWidth;
  uint8_t *k = kept, *k_end = kept + kWidth;
  __m128i* o_end = o + kWidth / 4 * scale;
  const __m128i head = _mm_set1_epi8(static_cast<char>(indices[0]));
  const __m128i head_word = runs[2 * (indices[0] & 15)];
  for (; x < end && all16(x, head); x += 16, k += 16, o += kStep) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(k), head);
    for (size_t j = 0; j < kStep; ++j) _mm_storeu_si128(o + j, head_word);
  }
  const __m128i tail = _mm_set1_epi8(static_cast<char>(indices[kWidth - 1]));
  const __m128i tail_word = runs[2 * (indices[kWidth - 1] & 15)];
  for (; end > x && all16(end - 16, tail); end -= 16, k_end -= 16, o_end -= kStep) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(k_end - 16), tail);
    for (size_t j = 1; j <= kStep; ++j) _mm_storeu_si128(o_end - j, tail_word);
  }
  for (; x + 32 <= end; x += 32, k += 32, o += 2 * kStep) {
    step16<uniform_top, scale>(x, k, o, p);
    step16<uniform_top, scale>(x + 16, k + 16, o + kStep, p);
  }
  if (x < end) step16<uniform_top, scale>(x, k, o, p);
}

template <bool uniform_top>
void row_ssse3_as(const uint8_t* indices, uint8_t* kept, uint32_t* out, const Tables& t,
                  size_t scale) {
  if (scale == 2) return row16<uniform_top, 2>(indices, kept, out, t);
  if (scale == 3) return row16<uniform_top, 3>(indices, kept, out, t);
  row16<uniform_top, 1>(indices, kept, out, t);
  if (scale != 1) spread_in_place(out, scale);
}

// ---- AVX2: thirty-two pixels a step ----

struct Planes256 {
  __m256i p0, p1, p2, p3;
};

// The words of thirty-two indices, in order, as four registers. The shuffles
// work within each 128-bit half, so the indices are first dealt out by groups
// of four: the lower half takes pixels 0–3, 8–11, 16–19, 24–27 and the upper
// one the groups between, and each interleaving step then lands words in
// order across both halves.
template <bool uniform_top>
[[gnu::target("avx2"), gnu::always_inline]] inline void words32(const uint8_t* indices,
                                                                uint8_t* kept, const Planes256& p,
                                                                __m256i (&w)[4]) {
  const __m256i loaded = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(indices));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(kept), loaded);
  const __m256i dealt =
      _mm256_permutevar8x32_epi32(loaded, _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7));
  const __m256i i = _mm256_and_si256(dealt, _mm256_set1_epi8(15));
  const __m256i b0 = _mm256_shuffle_epi8(p.p0, i), b1 = _mm256_shuffle_epi8(p.p1, i);
  const __m256i b2 = _mm256_shuffle_epi8(p.p2, i);
  const __m256i b3 = uniform_top ? p.p3 : _mm256_shuffle_epi8(p.p3, i);
  const __m256i lo01 = _mm256_unpacklo_epi8(b0, b1), hi01 = _mm256_unpackhi_epi8(b0, b1);
  const __m256i lo23 = _mm256_unpacklo_epi8(b2, b3), hi23 = _mm256_unpackhi_epi8(b2, b3);
  w[0] = _mm256_unpacklo_epi16(lo01, lo23);
  w[1] = _mm256_unpackhi_epi16(lo01, lo23);
  w[2] = _mm256_unpacklo_epi16(hi01, hi23);
  w[3] = _mm256_unpackhi_epi16(hi01, hi23);
}

// Thirty-two pixels from indices as words at o, laid out for scale 1, 2 or 3.
template <bool uniform_top, size_t scale>
[[gnu::target("avx2"), gnu::always_inline]] inline void step32(const uint8_t* indices,
                                                               uint8_t* kept, __m256i* o,
                                                               const Planes256& p) {
  __m256i w[4];
  words32<uniform_top>(indices, kept, p, w);
  for (int j = 0; j < 4; ++j) {
    if constexpr (scale == 2) {
      const __m256i first = _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3);
      const __m256i second = _mm256_setr_epi32(4, 4, 5, 5, 6, 6, 7, 7);
      _mm256_storeu_si256(o + 2 * j, _mm256_permutevar8x32_epi32(w[j], first));
      _mm256_storeu_si256(o + 2 * j + 1, _mm256_permutevar8x32_epi32(w[j], second));
    } else if constexpr (scale == 3) {
      const __m256i first = _mm256_setr_epi32(0, 0, 0, 1, 1, 1, 2, 2);
      const __m256i second = _mm256_setr_epi32(2, 3, 3, 3, 4, 4, 4, 5);
      const __m256i third = _mm256_setr_epi32(5, 5, 6, 6, 6, 7, 7, 7);
      _mm256_storeu_si256(o + 3 * j, _mm256_permutevar8x32_epi32(w[j], first));
      _mm256_storeu_si256(o + 3 * j + 1, _mm256_permutevar8x32_epi32(w[j], second));
      _mm256_storeu_si256(o + 3 * j + 2, _mm256_permutevar8x32_epi32(w[j], third));
    } else {
      _mm256_storeu_si256(o + j, w[j]);
    }
  }
}

// Whether the thirty-two indices are all the byte in every lane of same.
[[gnu::target("avx2"), gnu::always_inline]] inline bool all32(const uint8_t* indices,
                                                              __m256i same) {
  const __m256i loaded = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(indices));
  return _mm256_movemask_epi8(_mm256_cmpeq_epi8(loaded, same)) == -1;
}

// One row laid out for scale 1, 2 or 3: scale registers of words a eight pixels.
template <bool uniform_top, size_t scale>
[[gnu::target("avx2")]] void row32(const uint8_t* indices, uint8_t* kept, uint32_t* out,
                                   const Tables& t) {
  const auto* planes = reinterpret_cast<const __m128i*>(t.planes);
  const Planes256 p{_mm256_broadcastsi128_si256(_mm_load_si128(planes)),
                    _mm256_broadcastsi128_si256(_mm_load_si128(planes + 1)),
                    _mm256_broadcastsi128_si256(_mm_load_si128(planes + 2)),
                    _mm256_broadcastsi128_si256(_mm_load_si128(planes + 3))};
  auto* o = reinterpret_cast<__m256i*>(out);
  const auto* runs = reinterpret_cast<const __m256i*>(t.runs);
  constexpr size_t kStep = 4 * scale;  // registers a step
  const uint8_t *x = indices, *end = indices + kWidth;
  uint8_t *k = kept, *k_end = kept + kWidth;
  __m256i* o_end = o + kWidth / 8 * scale;
  const __m256i head = _mm256_set1_epi8(static_cast<char>(indices[0]));
  const __m256i head_word = runs[indices[0] & 15];
  for (; x < end && all32(x, head); x += 32, k += 32, o += kStep) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(k), head);
    for (size_t j = 0; j < kStep; ++j) _mm256_storeu_si256(o + j, head_word);
  }
  const __m256i tail = _mm256_set1_epi8(static_cast<char>(indices[kWidth - 1]));
  const __m256i tail_word = runs[indices[kWidth - 1] & 15];
  for (; end > x && all32(end - 32, tail); end -= 32, k_end -= 32, o_end -= kStep) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(k_end - 32), tail);
    for (size_t j = 1; j <= kStep; ++j) _mm256_storeu_si256(o_end - j, tail_word);
  }
  for (; x < end; x += 32, k += 32, o += kStep) step32<uniform_top, scale>(x, k, o, p);
}

template <bool uniform_top>
void row_avx2_as(const uint8_t* indices, uint8_t* kept, uint32_t* out, const Tables& t,
                 size_t scale) {
  if (scale == 2) return row32<uniform_top, 2>(indices, kept, out, t);
  if (scale == 3) return row32<uniform_top, 3>(indices, kept, out, t);
  row32<uniform_top, 1>(indices, kept, out, t);
  if (scale != 1) spread_in_place(out, scale);
}

// A top byte the same in every word (the alpha of an opaque picture) needs no
// look-up: its plane is already every pixel's byte.
void row_ssse3(const uint8_t* indices, uint8_t* kept, uint32_t* out, const Tables& t,
               size_t scale) {
  (t.uniform_top ? row_ssse3_as<true> : row_ssse3_as<false>)(indices, kept, out, t, scale);
}
void row_avx2(const uint8_t* indices, uint8_t* kept, uint32_t* out, const Tables& t, size_t scale) {
  (t.uniform_top ? row_avx2_as<true> : row_avx2_as<false>)(indices, kept, out, t, scale);
}

}  // namespace

RowConversion ssse3() {
  return __builtin_cpu_supports("ssse3") ? row_ssse3 : nullptr;
}
RowConversion avx2() {
  return __builtin_cpu_supports("avx2") ? row_avx2 : nullptr;
}

}  // namespace platform::rows

#else

namespace platform::rows {
RowConversion ssse3() {
  return nullptr;
}
RowConversion avx2() {
  return nullptr;
}
}  // namespace platform::rows

#endif
