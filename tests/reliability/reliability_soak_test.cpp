// Soak: many runs of 500 waves each, with parameters typed at random, valid and
// invalid, from a seed. After every entry the values are what the typed text
// gives; after every run the animation has ended by itself, and the screen
// outside the drawing panel is as it was.
//
// SORGENTI_SOAK_RUNS sets the number of runs (a few by default) and
// SORGENTI_SOAK_SEED the first seed; run i uses seed + i, so any run can be
// repeated alone with SORGENTI_SOAK_RUNS=1 and its seed. SORGENTI_SOAK_SECONDS,
// when set, starts no new run after that much wall time, to bound the soak on
// slow machines.
#include <gtest/gtest.h>

#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/animazione.h"
#include "app/bottoni.h"
#include "app/parametri.h"
#include "app/stato.h"
#include "graph/graph.h"
#include "mouse/mouse.h"
#include "platform/api/graphics.h"
#include "platform/device/mouse_driver.h"
#include "platform/device/screen.h"
#include "platform/machine/clock.h"
#include "platform/machine/poll.h"
#include "tests/support/machine_fixture.h"

namespace {

uint64_t setting(const char* name, uint64_t fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::strtoull(value, nullptr, 10) : fallback;
}

// splitmix64: the same numbers from a seed on every platform.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
  // Uniform in [low, high), in steps of 1/1000.
  float between(float low, float high) {
    const double t = static_cast<double>(next() % 1'000'001) / 1'000'000.0;
    return static_cast<float>(low + (high - low) * t);
  }

 private:
  uint64_t state_;
};

// A typed line and the value it leaves, given the value before and the limit.
struct Typed {
  std::string text;  // script escapes: \b Backspace
  float value;
};

bool same_bits(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// What a user might type for a parameter limited to limit from above. Valid
// numbers fall mostly in the useful range, invalid ones are of every kind.
Typed typed_value(Random& random, float before, float limit, float low, float high) {
  const float kept = before;
  const auto number = [&](float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
    return Typed{text, v > limit ? limit : v};
  };
  switch (random.below(10)) {
    case 0:
      return Typed{"abc", kept};
    case 1:
      return Typed{random.below(2) != 0 ? "-" : ".", kept};
    case 2:
      return Typed{"1e39", limit};
    case 3:
      return Typed{"-1e39", -FLT_MAX};
    case 4: {
      Typed t = number(random.between(low, high));
      t.text = "9\\b\\b\\b" + t.text;  // Backspace past the start first
      return t;
    }
    case 5:
      return number(random.between(limit, 2 * limit + 1));  // above the limit
    default:
      return number(random.between(low, high));
  }
}

class SoakTest : public MachineTest {
 protected:
  std::vector<uint8_t> outside_drawing_panel() const {
    std::vector<uint8_t> v;
    for (int y = 0; y < platform::kScreenHeight; ++y)
      for (int x = 0; x < platform::kScreenWidth; ++x)
        if (x < 20 || x > 620 || y < 120 || y > 460) v.push_back(pixel(x, y));
    return v;
  }
};

TEST_F(SoakTest, ManyRunsOfFiveHundredWaves) {
  const uint64_t runs = setting("SORGENTI_SOAK_RUNS", 4);
  const uint64_t first_seed = setting("SORGENTI_SOAK_SEED", 1);
  const uint64_t seconds = setting("SORGENTI_SOAK_SECONDS", 0);
  const auto started = std::chrono::steady_clock::now();
  op_draw.draw(0);
  op_change.draw(0);
  barra(470, 70, 620, 100);
  mousereset();
  mostramouse();
  velox_s = accel_s = tempo = velox_o = 0;

  uint64_t frames = 0, done = 0;
  const uint64_t start_ns = platform::emulated_ns();
  for (uint64_t i = 0; i < runs; ++i) {
    if (seconds != 0 &&
        std::chrono::steady_clock::now() - started > std::chrono::seconds(seconds)) {
      break;
    }
    const uint64_t seed = first_seed + i;
    SCOPED_TRACE("SORGENTI_SOAK_SEED=" + std::to_string(seed) + " SORGENTI_SOAK_RUNS=1");
    Random random(seed);

    // Short intervals mostly, so that a run of 500 waves stays brief; now and
    // then a long one.
    const float tempo_high = random.below(8) == 0 ? 5.0f : 0.5f;
    const Typed typed[] = {
        typed_value(random, velox_s, 10, -10, 10),
        typed_value(random, accel_s, 5, -2, 2),
        typed_value(random, tempo, 5, -0.5f, tempo_high),
        typed_value(random, velox_o, 10, -3, 10),
    };
    std::string text = "type ";
    for (const Typed& t : typed) text += t.text + "\\n";
    script(text + "\n");
    ASSERT_TRUE(run(nuova_onda));
    ASSERT_TRUE(same_bits(velox_s, typed[0].value)) << typed[0].text << " gave " << velox_s;
    ASSERT_TRUE(same_bits(accel_s, typed[1].value)) << typed[1].text << " gave " << accel_s;
    ASSERT_TRUE(same_bits(tempo, typed[2].value)) << typed[2].text << " gave " << tempo;
    ASSERT_TRUE(same_bits(velox_o, typed[3].value)) << typed[3].text << " gave " << velox_o;

    // No right button, ever: the run must end by itself.
    const std::vector<uint8_t> around = outside_drawing_panel();
    const uint64_t shown = platform::frames_shown();
    script("wait 4294967295");
    ASSERT_TRUE(run(disegna_onda)) << "the run did not end by itself";
    frames += platform::frames_shown() - shown;

    ASSERT_EQ(no, limite_onde);
    const platform::Viewport v = platform::current_viewport();
    ASSERT_TRUE(v.left == 0 && v.top == 0 && v.right == 639 && v.bottom == 479 && v.clip);
    ASSERT_TRUE(platform::mouse_driver_pointer_visible());
    ASSERT_TRUE(outside_drawing_panel() == around) << "drawn outside the drawing panel";
    ASSERT_EQ(
        count(24, 124, 616, 456, 0) + count(24, 124, 616, 456, 6) + count(24, 124, 616, 456, 8),
        593 * 333);
    ++done;
  }
  const double hours = static_cast<double>(platform::emulated_ns() - start_ns) / 3.6e12;
  std::printf(
      "soak: %llu runs of %d waves from seed %llu, %.2f emulated hours, %llu frames shown\n",
      static_cast<unsigned long long>(done), limite_onde,
      static_cast<unsigned long long>(first_seed), hours, static_cast<unsigned long long>(frames));
}

}  // namespace
