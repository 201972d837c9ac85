#include "platform/device/coprocessor.h"

#include <cstring>

#include "platform/device/word16.h"

namespace platform {
namespace {

using u128 = unsigned __int128;

Extended make_zero(bool negative) {
  Extended z;
  z.negative = negative;
  return z;
}

Extended make_special(Extended::Kind kind, bool negative) {
  Extended s;
  s.kind = kind;
  s.negative = negative;
  return s;
}

int highest_bit(u128 v) {
  const auto hi = static_cast<uint64_t>(v >> 64);
  if (hi != 0) return 127 - __builtin_clzll(hi);
  return 63 - __builtin_clzll(static_cast<uint64_t>(v));
}

// magnitude × 2^exponent rounded to a 64-bit significand, to nearest, ties to even.
Extended round_to_64(bool negative, u128 magnitude, int32_t exponent) {
  if (magnitude == 0) return make_zero(false);
  Extended r;
  r.kind = Extended::Kind::finite;
  r.negative = negative;
  const int top = highest_bit(magnitude);
  if (top <= 63) {
    r.mantissa = static_cast<uint64_t>(magnitude) << (63 - top);
    r.exponent = exponent - (63 - top);
    return r;
  }
  int shift = top - 63;
  u128 keep = magnitude >> shift;
  const u128 rest = magnitude & ((u128{1} << shift) - 1);
  const u128 half = u128{1} << (shift - 1);
  if (rest > half || (rest == half && (keep & 1) != 0)) ++keep;
  if ((keep >> 64) != 0) {  // rounded up to 2^64
    keep >>= 1;
    ++shift;
  }
  r.mantissa = static_cast<uint64_t>(keep);
  r.exponent = exponent + shift;
  return r;
}

// A binary floating-point value given by its fields, normalised.
Extended from_fields(bool negative, uint64_t fraction, int32_t exponent) {
  if (fraction == 0) return make_zero(negative);
  return round_to_64(negative, fraction, exponent);
}

bool magnitude_less(const Extended& a, const Extended& b) {
  if (a.exponent != b.exponent) return a.exponent < b.exponent;
  return a.mantissa < b.mantissa;
}

}  // namespace

Extended from_float(float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  const bool negative = (bits >> 31) != 0;
  const auto field = static_cast<int32_t>((bits >> 23) & 0xFFu);
  const uint32_t fraction = bits & 0x7FFFFFu;
  if (field == 0xFF) {
    return make_special(fraction != 0 ? Extended::Kind::nan : Extended::Kind::infinity, negative);
  }
  if (field == 0) return from_fields(negative, fraction, -149);
  return from_fields(negative, fraction | 0x800000u, field - 150);
}

Extended from_double(double value) {
  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  const bool negative = (bits >> 63) != 0;
  const auto field = static_cast<int32_t>((bits >> 52) & 0x7FFu);
  const uint64_t fraction = bits & 0xFFFFFFFFFFFFFull;
  if (field == 0x7FF) {
    return make_special(fraction != 0 ? Extended::Kind::nan : Extended::Kind::infinity, negative);
  }
  if (field == 0) return from_fields(negative, fraction, -1074);
  return from_fields(negative, fraction | (1ull << 52), field - 1075);
}

Extended from_int(int64_t value) {
  const bool negative = value < 0;
  // The magnitude in unsigned arithmetic, so that INT64_MIN is no special case.
  const uint64_t magnitude =
      negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  return from_fields(negative, magnitude, 0);
}

Extended add(const Extended& a, const Extended& b) {
  using Kind = Extended::Kind;
  if (a.kind == Kind::nan || b.kind == Kind::nan) return make_special(Kind::nan, false);
  if (a.kind == Kind::infinity || b.kind == Kind::infinity) {
    if (a.kind == Kind::infinity && b.kind == Kind::infinity && a.negative != b.negative) {
      return make_special(Kind::nan, true);
    }
    return a.kind == Kind::infinity ? a : b;
  }
  if (a.kind == Kind::zero && b.kind == Kind::zero) return make_zero(a.negative && b.negative);
  if (a.kind == Kind::zero) return b;
  if (b.kind == Kind::zero) return a;

  const Extended& big = magnitude_less(a, b) ? b : a;
  const Extended& small = magnitude_less(a, b) ? a : b;
  // The larger operand sits at bits 62–125, leaving room for a carry; the
  // smaller one is aligned below it, and any bits shifted out are kept as a
  // sticky 1 in the lowest bit, far below the rounding point.
  const u128 aligned_big = u128{big.mantissa} << 62;
  const int64_t distance = static_cast<int64_t>(big.exponent) - small.exponent;
  u128 aligned_small = 0;
  if (distance <= 62) {
    aligned_small = u128{small.mantissa} << (62 - distance);
  } else if (distance - 62 < 64) {
    const int right = static_cast<int>(distance - 62);
    aligned_small = u128{small.mantissa >> right};
    if ((small.mantissa & ((1ull << right) - 1)) != 0) aligned_small |= 1;
  } else {
    aligned_small = 1;
  }
  const u128 sum =
      big.negative == small.negative ? aligned_big + aligned_small : aligned_big - aligned_small;
  return round_to_64(big.negative, sum, big.exponent - 62);
}

Extended multiply(const Extended& a, const Extended& b) {
  using Kind = Extended::Kind;
  const bool negative = a.negative != b.negative;
  if (a.kind == Kind::nan || b.kind == Kind::nan) return make_special(Kind::nan, false);
  if (a.kind == Kind::infinity || b.kind == Kind::infinity) {
    if (a.kind == Kind::zero || b.kind == Kind::zero) return make_special(Kind::nan, true);
    return make_special(Kind::infinity, negative);
  }
  if (a.kind == Kind::zero || b.kind == Kind::zero) return make_zero(negative);
  return round_to_64(negative, u128{a.mantissa} * b.mantissa, a.exponent + b.exponent);
}

float to_float(const Extended& value) {
  using Kind = Extended::Kind;
  const uint32_t sign = value.negative ? 0x80000000u : 0;
  uint32_t bits = sign;
  switch (value.kind) {
    case Kind::zero:
      break;
    case Kind::nan:
      bits = sign | 0x7FC00000u;
      break;
    case Kind::infinity:
      bits = sign | 0x7F800000u;
      break;
    case Kind::finite: {
      const int64_t lead = static_cast<int64_t>(value.exponent) + 63;  // exponent of the top bit
      if (lead > 127) {
        bits = sign | 0x7F800000u;
        break;
      }
      // Exponent of the float's last significand bit: 23 below the top bit for a
      // normal result, fixed at -149 for a subnormal one.
      const int64_t last = lead >= -126 ? lead - 23 : -149;
      const int64_t shift = last - value.exponent;  // at least 40
      uint64_t keep = 0;
      if (shift <= 64) {
        const u128 m = value.mantissa;
        keep = static_cast<uint64_t>(m >> shift);
        const u128 rest = m & ((u128{1} << shift) - 1);
        const u128 half = u128{1} << (shift - 1);
        if (rest > half || (rest == half && (keep & 1) != 0)) ++keep;
      }
      // keep holds the hidden bit of a normal result, so adding it to the
      // exponent field one below the true one gives the right pattern; a carry
      // out of the significand moves the exponent on, up to infinity.
      const uint64_t field_base =
          lead >= -126 ? static_cast<uint64_t>(lead + 126) << 23 : uint64_t{0};
      bits = sign | static_cast<uint32_t>(field_base + keep);
      break;
    }
  }
  float result = 0;
  std::memcpy(&result, &bits, sizeof result);
  return result;
}

int64_t to_int64(const Extended& value) {
  using Kind = Extended::Kind;
  if (value.kind == Kind::zero) return 0;
  if (value.kind != Kind::finite) return kIntegerIndefinite;
  const int64_t lead = static_cast<int64_t>(value.exponent) + 63;
  // At 2^63 and above nothing fits; -2^63 itself has the same pattern as the
  // indefinite value.
  if (lead >= 63) return kIntegerIndefinite;
  if (lead < 0) return 0;
  const uint64_t magnitude = value.mantissa >> (-value.exponent);
  const auto signed_magnitude = static_cast<int64_t>(magnitude);
  return value.negative ? -signed_magnitude : signed_magnitude;
}

int16_t low16(int64_t value) {
  return to_signed_word(value);
}

float step_tenth(float value) {
  return to_float(add(from_float(value), from_double(0.1)));
}

int16_t add_to_int16_rounded(int16_t base, float addend) {
  return low16(to_int64(add(from_int(base), from_float(addend))));
}

int16_t multiply_add_to_int16(int16_t base, float a, float b, float c) {
  const Extended addend = add(multiply(from_float(a), from_float(b)), from_float(c));
  return low16(to_int64(add(from_int(base), addend)));
}

}  // namespace platform
