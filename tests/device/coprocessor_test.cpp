// The animation's arithmetic: the 0.1 step of its clocks and the integer
// conversion of positions and radii, against the values the coprocessor gave.
#include "platform/device/coprocessor.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

using platform::add_to_int16;
using platform::multiply_add_to_int16;
using platform::step_tenth;

uint32_t bits_of(float v) {
  uint32_t b = 0;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

TEST(StepTenth, ClockRunsThroughTheAccumulatedValues) {
  const std::vector<double> expected = {0,
                                        0.10000000149011612,
                                        0.20000000298023224,
                                        0.30000001192092896,
                                        0.4000000059604645,
                                        0.5,
                                        0.6000000238418579,
                                        0.7000000476837158,
                                        0.8000000715255737,
                                        0.9000000953674316,
                                        1.0000001192092896};
  float kt = 0;
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(static_cast<double>(kt), expected[i]) << "step " << i;
    kt = step_tenth(kt);
  }
}

// Frames in one emission interval: one for every clock value that is <= tempo.
int frames_per_interval(float tempo) {
  int frames = 0;
  for (float kt = 0; kt <= tempo; kt = step_tenth(kt)) ++frames;
  return frames;
}

TEST(StepTenth, FramesPerIntervalForEveryTempo) {
  struct Case {
    float tempo;
    int frames;
  };
  const Case cases[] = {
      {-5.0f, 0}, {-0.001f, 0}, {0.0f, 1},  {0.05f, 1}, {0.0999f, 1}, {0.1f, 2},
      {0.2f, 3},  {0.3f, 4},    {0.5f, 6},  {1.0f, 10}, {1.5f, 15},   {2.0f, 20},
      {2.5f, 26}, {3.0f, 31},   {4.0f, 41}, {5.0f, 51},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(frames_per_interval(c.tempo), c.frames) << "tempo " << c.tempo;
  }
}

TEST(StepTenth, EdgesOfTheFloatRange) {
  EXPECT_EQ(step_tenth(FLT_MAX), FLT_MAX);
  EXPECT_EQ(step_tenth(-0.1f), static_cast<float>(0.1 - static_cast<double>(0.1f)));
  EXPECT_EQ(bits_of(step_tenth(std::numeric_limits<float>::infinity())),
            bits_of(std::numeric_limits<float>::infinity()));
  EXPECT_TRUE(std::isnan(step_tenth(std::numeric_limits<float>::quiet_NaN())));
  EXPECT_EQ(step_tenth(1e-40f), 0.1f);  // a subnormal vanishes in the sum
}

TEST(IntegerConversion, TruncatesTowardZeroAndWraps) {
  struct Case {
    int16_t base;
    float addend;
    int16_t result;
  };
  const Case cases[] = {
      {25, 0.5f, 25},         // truncation keeps a half-pixel source in place
      {25, -0.5f, 24},        // but a negative one walks left
      {0, -0.5f, 0},          // until -0.5 truncates to 0
      {0, 1.9f, 1},           // radii grow by 1 per frame
      {0, 2.0f, 2},           //
      {-3, 0.5f, -2},         // -2.5 truncates toward zero
      {32767, 1.0f, -32768},  // past the 16-bit range the low bits wrap
      {-32768, -1.0f, 32767},
      {32000, 70000.0f, static_cast<int16_t>(102000 - 131072)},
      {0, 1e-30f, 0},
      {7, -0x1p-58f, 6},  // kept by the 64-bit significand, where a double loses it
      {7, -1e-30f, 7},    // but this one is rounded away
      {0, 6e18f, platform::low16(static_cast<int64_t>(6e18f))},
      // Beyond the int64 range, infinities and NaN: the integer indefinite, low bits 0.
      {5, 1e19f, 0},
      {5, -1e19f, 0},
      {5, FLT_MAX, 0},
      {5, -FLT_MAX, 0},
      {5, std::numeric_limits<float>::infinity(), 0},
      {5, std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(add_to_int16(c.base, c.addend), c.result) << c.base << " + " << c.addend;
  }
}

TEST(IntegerConversion, IndefiniteAndInt64Edges) {
  using namespace platform;
  EXPECT_EQ(to_int64(from_double(9223372036854775807.0)), kIntegerIndefinite);  // 2^63
  EXPECT_EQ(to_int64(from_double(-9223372036854775808.0)), INT64_MIN);
  EXPECT_EQ(to_int64(from_double(9223372036854774784.0)), 9223372036854774784);
  EXPECT_EQ(to_int64(from_double(-0.999)), 0);
  EXPECT_EQ(to_int64(from_int(INT64_MIN)), INT64_MIN);
  EXPECT_EQ(to_int64(add(from_int(INT64_MAX), from_int(0))), INT64_MAX);
  EXPECT_EQ(low16(INT64_MIN), 0);
  EXPECT_EQ(low16(-1), -1);
  EXPECT_EQ(low16(0x18000), -32768);
}

TEST(SourceMove, ProductThenVelocityThenPosition) {
  struct Case {
    int16_t sx;
    float accel, ac, velox;
    int16_t result;
  };
  const float first = step_tenth(0);
  const Case cases[] = {
      {300, -1.0f, first, 0.0f, 299},  // 299.9 truncates to 299
      {300, -0.5f, first, 0.0f, 299}, {25, 0.0f, first, 2.0f, 27},
      {25, 0.0f, first, 0.5f, 25},    {25, 2.0f, first, 0.0f, 25},   // 25.2
      {25, 5.0f, 2.0f, 10.0f, 45},    {25, -1e30f, 1e10f, 0.0f, 0},  // beyond int64: indefinite
  };
  for (const Case& c : cases) {
    EXPECT_EQ(multiply_add_to_int16(c.sx, c.accel, c.ac, c.velox), c.result)
        << c.sx << " + " << c.accel << " * " << c.ac << " + " << c.velox;
  }
}

#if LDBL_MANT_DIG == 64
// On x86 the long double is the 80-bit format itself: an oracle for random inputs.

int64_t oracle_to_int64(long double v) {
  if (std::isnan(v) || std::fabs(v) >= 9223372036854775808.0L) return platform::kIntegerIndefinite;
  return static_cast<int64_t>(v);
}

float random_float(std::mt19937& gen) {
  for (;;) {
    const uint32_t bits = static_cast<uint32_t>(gen());
    float v = 0;
    std::memcpy(&v, &bits, sizeof v);
    if (std::isfinite(v)) return v;
  }
}

// Floats of the sizes the program meets, mostly: a few pixels either way.
float small_float(std::mt19937& gen) {
  std::uniform_real_distribution<float> d(-40.0f, 40.0f);
  return (gen() & 3) == 0 ? random_float(gen) : d(gen);
}

TEST(Oracle, StepTenthMatchesTheCoprocessor) {
  std::mt19937 gen(7);
  for (int i = 0; i < 200000; ++i) {
    const float v = (i & 1) ? random_float(gen) : small_float(gen);
    const auto expected =
        static_cast<float>(static_cast<long double>(v) + static_cast<long double>(0.1));
    ASSERT_EQ(bits_of(step_tenth(v)), bits_of(expected)) << std::hexfloat << v;
  }
}

TEST(Oracle, ConversionsMatchTheCoprocessor) {
  std::mt19937 gen(11);
  for (int i = 0; i < 200000; ++i) {
    const auto base = static_cast<int16_t>(static_cast<int32_t>(gen() & 0xFFFF) - 32768);
    const float a = small_float(gen), t = small_float(gen), v = small_float(gen);
    const long double r = static_cast<long double>(base) + static_cast<long double>(a);
    ASSERT_EQ(add_to_int16(base, a), platform::low16(oracle_to_int64(r)))
        << base << " + " << std::hexfloat << a;
    const long double product = static_cast<long double>(a) * static_cast<long double>(t);
    const long double move = static_cast<long double>(base) + (product + v);
    ASSERT_EQ(multiply_add_to_int16(base, a, t, v), platform::low16(oracle_to_int64(move)))
        << base << " + " << std::hexfloat << a << " * " << t << " + " << v;
  }
}

// Addends around the exponents where the conversion can be done in fixed
// point, either side of its edges, with every sign and significand.
TEST(Oracle, ConversionsAtEveryExponentNearTheFixedPointRange) {
  std::mt19937 gen(17);
  std::uniform_int_distribution<uint32_t> field(100, 156);
  for (int i = 0; i < 200000; ++i) {
    const auto base = static_cast<int16_t>(static_cast<int32_t>(gen() & 0xFFFF) - 32768);
    const uint32_t bits = (gen() & 0x807FFFFFu) | field(gen) << 23;
    float a = 0;
    std::memcpy(&a, &bits, sizeof a);
    const long double r = static_cast<long double>(base) + static_cast<long double>(a);
    ASSERT_EQ(add_to_int16(base, a), platform::low16(oracle_to_int64(r)))
        << base << " + " << std::hexfloat << a;
  }
}

TEST(Oracle, AddAndMultiplyRoundLikeTheCoprocessor) {
  std::mt19937_64 gen(13);
  std::uniform_int_distribution<int> exponent(-80, 80);
  const auto random_double = [&] {
    const double m = static_cast<double>(static_cast<int64_t>(gen() >> 11)) / 9007199254740992.0;
    return std::ldexp((gen() & 1) ? -m : m, exponent(gen));
  };
  for (int i = 0; i < 200000; ++i) {
    const double a = random_double(), b = random_double(), c = random_double();
    const long double sum = (static_cast<long double>(a) * b) + c;
    const platform::Extended e =
        platform::add(platform::multiply(platform::from_double(a), platform::from_double(b)),
                      platform::from_double(c));
    // The rounded sum, scaled into the int64 range, shows every bit of the significand.
    const int scale = 62 - std::ilogb(sum);
    if (sum == 0) {
      ASSERT_EQ(e.kind, platform::Extended::Kind::zero);
      continue;
    }
    platform::Extended scaled = e;
    scaled.exponent += scale;
    ASSERT_EQ(platform::to_int64(scaled), static_cast<int64_t>(std::ldexp(sum, scale)))
        << std::hexfloat << a << " * " << b << " + " << c;
  }
}
#endif

}  // namespace
