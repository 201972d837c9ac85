// The 80-bit numeric coprocessor's arithmetic: every operation
// rounded to a 64-bit significand (to nearest, ties to even), then stored to a
// 32-bit float or truncated to a 64-bit integer. Written with integer mantissas
// so that every target gives the same results, whether or not its long double is
// the 80-bit format.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/device/word16.h"

namespace platform {

// A value of the 64-bit-significand format: (-1)^negative × mantissa × 2^exponent,
// with the mantissa's top bit set for finite non-zero values. The exponent range is
// wider than any float or int16 input can reach, so nothing here overflows or
// underflows.
struct Extended {
  enum class Kind : uint8_t { zero, finite, infinity, nan };
  Kind kind = Kind::zero;
  bool negative = false;
  uint64_t mantissa = 0;
  int32_t exponent = 0;
};

Extended from_float(float value);
Extended from_double(double value);
Extended from_int(int64_t value);

Extended add(const Extended& a, const Extended& b);
Extended multiply(const Extended& a, const Extended& b);

// Rounded to the nearest float, ties to even; beyond the float range it gives an
// infinity, below it a subnormal or zero.
float to_float(const Extended& value);
// Truncated toward zero; an infinity, a NaN or a value outside the int64 range
// gives the integer indefinite 0x8000000000000000.
int64_t to_int64(const Extended& value);
constexpr int64_t kIntegerIndefinite = INT64_MIN;

// The low 16 bits, two's complement.
int16_t low16(int64_t value);

// value + 0.1 (the double constant), rounded to 64 bits and then to a float.
float step_tenth(float value);

// The integer conversion of base + addend: formed to 64 bits, truncated, low 16
// bits kept. Inline, since a program adds the same float to hundreds of words a
// frame: the addend's decoding then leaves the loop.
inline int16_t add_to_int16(int16_t base, float addend);
// The same through the full rounding, for any addend.
int16_t add_to_int16_rounded(int16_t base, float addend);

// base + ((a × b) + c), each operation rounded to 64 bits, then converted as
// add_to_int16 does.
int16_t multiply_add_to_int16(int16_t base, float a, float b, float c);

namespace coprocessor_detail {

// base + addend in fixed point with 40 fraction bits, when that is exact: the
// addend a normal float from 2^-17 (its last significand bit no finer than
// 2^-40) to below 2^20. The sum then has at most 61 significant bits, so the
// coprocessor's rounding to 64 leaves it as it is and truncating the fixed
// point gives its result. Most additions of a float to a 16-bit integer take
// this path.
constexpr int kFractionBits = 40;
constexpr int32_t kLeastField = 150 - kFractionBits;  // last bit 2^-40
constexpr int32_t kGreatestField = 146;               // below 2^20

inline bool exact_fixed_sum(int16_t base, float addend, int64_t& truncated) {
  uint32_t bits = 0;
  std::memcpy(&bits, &addend, sizeof bits);
  const auto field = static_cast<int32_t>((bits >> 23) & 0xFFu);
  if (field < kLeastField || field > kGreatestField) return false;
  const auto significand = static_cast<int64_t>((bits & 0x7FFFFFu) | 0x800000u);
  const int64_t magnitude = significand * (int64_t{1} << (field - kLeastField));
  const int64_t sum =
      int64_t{base} * (int64_t{1} << kFractionBits) + ((bits >> 31) != 0 ? -magnitude : magnitude);
  // Toward zero, as the conversion truncates.
  truncated = sum >= 0 ? sum >> kFractionBits : -((-sum) >> kFractionBits);
  return true;
}

}  // namespace coprocessor_detail

inline int16_t add_to_int16(int16_t base, float addend) {
  int64_t truncated = 0;
  if (coprocessor_detail::exact_fixed_sum(base, addend, truncated))
    return to_signed_word(truncated);
  return add_to_int16_rounded(base, addend);
}

}  // namespace platform
