// The key queue behind kbhit and getch: codes in order, keys without a
// character as two codes, a bounded buffer, and both calls as poll points.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/api/console.h"
#include "platform/device/keyboard.h"
#include "platform/machine/clock.h"
#include "tests/support/machine_fixture.h"

namespace {

using platform::keyboard_push;
using platform::keyboard_push_special;
using platform::keyboard_waiting;

class Keyboard : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    script("wait 3600000\n");  // the machine stays on through every poll below
  }

  static std::vector<int> take_all() {
    std::vector<int> codes;
    while (kbhit()) codes.push_back(getch());
    return codes;
  }
};

TEST_F(Keyboard, KbhitReportsAndKeepsTheKey) {
  EXPECT_EQ(kbhit(), 0);
  keyboard_push('s');
  EXPECT_NE(kbhit(), 0);
  EXPECT_NE(kbhit(), 0);
  EXPECT_EQ(getch(), 's');
  EXPECT_EQ(kbhit(), 0);
}

TEST_F(Keyboard, ScriptKeysGiveTheirCodes) {
  struct Case {
    const char* keys;
    std::vector<int> codes;
  };
  const Case cases[] = {
      {"type sn", {'s', 'n'}},   {"type HP", {72, 80}},  {"type \\n\\b\\e", {13, 8, 27}},
      {"type \xC3\xA0", {0x85}}, {"key up", {0, 72}},    {"key down", {0, 80}},
      {"key left", {0, 75}},     {"key right", {0, 77}}, {"key f1", {0, 59}},
      {"key f12", {0, 134}},     {"key enter", {13}},    {"key tab", {9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    script(std::string(c.keys) + "\nwait 3600000\n");
    std::vector<int> codes;
    ASSERT_TRUE(run([&] {
      for (size_t i = 0; i < c.codes.size(); ++i) codes.push_back(getch());
    }));
    EXPECT_EQ(codes, c.codes);
    EXPECT_EQ(kbhit(), 0);
  }
}

TEST_F(Keyboard, FullQueueDropsKeysAndNeverSplitsASpecialKey) {
  for (int i = 0; i < 300; ++i) keyboard_push(static_cast<uint8_t>('a' + i % 26));
  std::vector<int> codes = take_all();
  ASSERT_EQ(codes.size(), 256u);
  for (size_t i = 0; i < codes.size(); ++i) EXPECT_EQ(codes[i], 'a' + static_cast<int>(i % 26));

  for (int i = 0; i < 255; ++i) keyboard_push('x');
  keyboard_push_special(platform::kScanUp);  // one place left: both codes dropped
  EXPECT_EQ(take_all(), std::vector<int>(255, 'x'));

  keyboard_push('y');
  platform::keyboard_power_on();
  EXPECT_FALSE(keyboard_waiting());
}

TEST_F(Keyboard, GetchWaitsThroughPolls) {
  script("wait 50\ntype q\nwait 3600000\n");
  const uint64_t start = platform::emulated_ns();
  int code = 0;
  ASSERT_TRUE(run([&] { code = getch(); }));
  EXPECT_EQ(code, 'q');
  EXPECT_GE(platform::emulated_ns() - start, 50'000'000u);
}

}  // namespace
