// The delay passes in the machine's time; the speaker's tone goes to the host.
#include <gtest/gtest.h>

#include "platform/api/console.h"
#include "platform/hosts/headless/headless_host.h"
#include "platform/machine/clock.h"
#include "tests/support/machine_fixture.h"

namespace {

// Times delays on the emulated clock and reads the speaker from the headless host's tone log; each
// test scripts a long wait before making its console calls inside run().
class SpeakerAndDelay : public MachineTest {};

TEST_F(SpeakerAndDelay, DelayWaitsThatManyMilliseconds) {
  script("wait 3600000\n");
  for (unsigned ms : {0u, 100u, 250u, 500u}) {
    const uint64_t start = platform::emulated_ns();
    ASSERT_TRUE(run([&] { delay(ms); }));
    const uint64_t waited = platform::emulated_ns() - start;
    // A delay must not fall short, and may overrun by less than one refresh period.
    EXPECT_GE(waited, ms * 1'000'000ull) << ms;
    EXPECT_LT(waited, ms * 1'000'000ull + platform::kRefreshNs) << ms;
  }
}

TEST_F(SpeakerAndDelay, ToneStartsAndStops) {
  script("wait 3600000\n");
  ASSERT_TRUE(run([] {
    sound(1000);
    delay(100);
    nosound();
  }));
  const auto& tones = headless().tones();
  // Stopping is logged too, as 0 Hz, so two entries bound the tone.
  ASSERT_EQ(tones.size(), 2u);
  EXPECT_EQ(tones[0].hz, 1000u);
  EXPECT_EQ(tones[1].hz, 0u);
  EXPECT_GE(tones[1].at_ns - tones[0].at_ns, 100'000'000u);
}

}  // namespace
