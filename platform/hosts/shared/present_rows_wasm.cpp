// The row conversion for the browser's 128-bit SIMD: the same steps as the
// x86 SSSE3 one, sixteen pixels at a time, with the byte swizzle for the look-up,
// and the same fill of the steps of one index at either end of a row.
// The browser build is one module compiled for these instructions, so there is
// no choice at run time.
#include "platform/hosts/shared/present_rows.h"

#if defined(__wasm_simd128__)

#include <wasm_simd128.h>

#include <algorithm>

#include "platform/device/screen.h"

namespace platform::rows {
namespace {

constexpr size_t kWidth = kScreenWidth;

// Sixteen pixels from indices as words at o, laid out for scale 1, 2 or 3.
void step16(const uint8_t* indices, uint8_t* kept, uint32_t* o, const v128_t (&p)[4],
            size_t scale) {
  const v128_t loaded = wasm_v128_load(indices);
  wasm_v128_store(kept, loaded);
  const v128_t i = wasm_v128_and(loaded, wasm_i8x16_splat(15));
  const v128_t b0 = wasm_i8x16_swizzle(p[0], i), b1 = wasm_i8x16_swizzle(p[1], i);
  const v128_t b2 = wasm_i8x16_swizzle(p[2], i), b3 = wasm_i8x16_swizzle(p[3], i);
  const v128_t lo01 =
      wasm_i8x16_shuffle(b0, b1, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
  const v128_t hi01 =
      wasm_i8x16_shuffle(b0, b1, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
  const v128_t lo23 =
      wasm_i8x16_shuffle(b2, b3, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
  const v128_t hi23 =
      wasm_i8x16_shuffle(b2, b3, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
  const v128_t w[4] = {wasm_i16x8_shuffle(lo01, lo23, 0, 8, 1, 9, 2, 10, 3, 11),
                       wasm_i16x8_shuffle(lo01, lo23, 4, 12, 5, 13, 6, 14, 7, 15),
                       wasm_i16x8_shuffle(hi01, hi23, 0, 8, 1, 9, 2, 10, 3, 11),
                       wasm_i16x8_shuffle(hi01, hi23, 4, 12, 5, 13, 6, 14, 7, 15)};
  for (int j = 0; j < 4; ++j) {
    if (scale == 2) {
      wasm_v128_store(o + 8 * j, wasm_i32x4_shuffle(w[j], w[j], 0, 0, 1, 1));
      wasm_v128_store(o + 8 * j + 4, wasm_i32x4_shuffle(w[j], w[j], 2, 2, 3, 3));
    } else if (scale == 3) {
      wasm_v128_store(o + 12 * j, wasm_i32x4_shuffle(w[j], w[j], 0, 0, 0, 1));
      wasm_v128_store(o + 12 * j + 4, wasm_i32x4_shuffle(w[j], w[j], 1, 1, 2, 2));
      wasm_v128_store(o + 12 * j + 8, wasm_i32x4_shuffle(w[j], w[j], 2, 3, 3, 3));
    } else {
      wasm_v128_store(o + 4 * j, w[j]);
    }
  }
}

// Sixteen pixels of one index laid out for scale 1, 2 or 3: its word.
void fill16(uint32_t* o, v128_t word, size_t scale) {
  for (size_t j = 0; j < 16 * scale; j += 4) wasm_v128_store(o + j, word);
}

// Steps of one index at either end of the row are filled with its word.
void row_simd128(const uint8_t* indices, uint8_t* kept, uint32_t* out, const Tables& t,
                 size_t scale) {
  const v128_t p[4] = {wasm_v128_load(t.planes[0]), wasm_v128_load(t.planes[1]),
                       wasm_v128_load(t.planes[2]), wasm_v128_load(t.planes[3])};
  const size_t layout = scale == 2 || scale == 3 ? scale : 1;
  size_t x = 0, end = kWidth;
  const v128_t head = wasm_i8x16_splat(static_cast<int8_t>(indices[0]));
  const v128_t head_word = wasm_i32x4_splat(static_cast<int32_t>(t.words[indices[0] & 15]));
  for (; x < end && wasm_i8x16_all_true(wasm_i8x16_eq(wasm_v128_load(indices + x), head));
       x += 16) {
    wasm_v128_store(kept + x, head);
    fill16(out + x * layout, head_word, layout);
  }
  const v128_t tail = wasm_i8x16_splat(static_cast<int8_t>(indices[kWidth - 1]));
  const v128_t tail_word =
      wasm_i32x4_splat(static_cast<int32_t>(t.words[indices[kWidth - 1] & 15]));
  for (; end > x && wasm_i8x16_all_true(wasm_i8x16_eq(wasm_v128_load(indices + end - 16), tail));
       end -= 16) {
    wasm_v128_store(kept + end - 16, tail);
    fill16(out + (end - 16) * layout, tail_word, layout);
  }
  for (; x < end; x += 16) step16(indices + x, kept + x, out + x * layout, p, layout);
  if (scale == layout) return;
  for (size_t x = kWidth; x-- > 0;) std::fill_n(out + x * scale, scale, out[x]);
}

}  // namespace

RowConversion simd128() {
  return row_simd128;
}

}  // namespace platform::rows

#else

namespace platform::rows {
RowConversion simd128() {
  return nullptr;
}
}  // namespace platform::rows

#endif
