// lung_string and beep.
#include <gtest/gtest.h>

#include "graph/graph.h"
#include "platform/hosts/headless/headless_host.h"
#include "platform/machine/clock.h"
#include "platform/machine/power.h"
#include "tests/support/machine_fixture.h"

namespace {

TEST(GraphText, LungStringCountsBytesBeforeTheZero) {
  EXPECT_EQ(lung_string(""), 0);
  EXPECT_EQ(lung_string("SORGENTI E FRONTI"), 17);
  EXPECT_EQ(lung_string("citt\x85"), 5) << "a code page 437 byte is one character";
  const char embedded[] = {'a', 'b', '\0', 'c', '\0'};
  EXPECT_EQ(lung_string(embedded), 2);
}

using GraphTone = MachineTest;

TEST_F(GraphTone, BeepSounds1000HzFor100Ms) {
  auto* headless = dynamic_cast<platform::HeadlessHost*>(platform::host());
  ASSERT_NE(headless, nullptr);
  const size_t before = headless->tones().size();
  const uint64_t start = platform::emulated_ns();
  beep();
  const auto& tones = headless->tones();
  ASSERT_EQ(tones.size(), before + 2);
  EXPECT_EQ(tones[before].hz, 1000u);
  EXPECT_EQ(tones[before + 1].hz, 0u);
  EXPECT_EQ(tones[before + 1].at_ns - tones[before].at_ns, 100'000'000u);
  EXPECT_GE(platform::emulated_ns() - start, 100'000'000u);
}

}  // namespace
