// The 80-bit numeric coprocessor's arithmetic: every operation
// rounded to a 64-bit significand (to nearest, ties to even), then stored to a
// 32-bit float or truncated to a 64-bit integer. Written with integer mantissas
// so that every target gives the same results, whether or not its long double is
// the 80-bit format.
#pragma once

#include <cstdint>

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
// bits kept.
int16_t add_to_int16(int16_t base, float addend);

// base + ((a × b) + c), each operation rounded to 64 bits, then converted as
// add_to_int16 does.
int16_t multiply_add_to_int16(int16_t base, float a, float b, float c);

}  // namespace platform
