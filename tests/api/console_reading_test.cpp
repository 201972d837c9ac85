// Reading a float at the console: typed lines and the value they leave, the
// echo and its editing, the bounded line, and the fresh reading after a bad one.
#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include "platform/api/console.h"
#include "platform/device/console.h"
#include "tests/support/machine_fixture.h"

namespace {

constexpr float kOld = 7.0f;

class ConsoleReading : public MachineTest {
 protected:
  // Reads one value at (col, row) with the keys of the script; false when the
  // script ran out before Enter.
  bool read(const std::string& keys, float& value, int col = 5, int row = 9) {
    script(keys);
    gotoxy(col, row);
    return run([&] { input_float(value); });
  }
};

TEST_F(ConsoleReading, TypedLines) {
  struct Case {
    const char* keys;  // an input script
    float value;
  };
  const Case cases[] = {
      {"type 12.5\\n", 12.5f},
      {"type -3\\n", -3.0f},
      {"type    0.5\\n", 0.5f},
      {"type 2.5e\\n", 2.5f},
      {"type 1e3 and more\\n", 1000.0f},
      {"type 0.1\\n", 0.1f},
      {"type \\n", kOld},
      {"type abc\\n", kOld},
      {"type inf\\n", kOld},
      {"type nan\\n", kOld},
      {"type -\\n", kOld},
      {"type .\\n", kOld},
      {"type 1e39\\n", FLT_MAX},
      {"type -1e39\\n", -FLT_MAX},
      {"type 12\\b3\\n", 13.0f},
      {"type 1\\b\\b\\b\\b5\\n", 5.0f},  // Backspace never removes more than was typed
      {"type \\b\\b2\\n", 2.0f},
      {"type 12\\b\\b\\n", kOld},
      {"type 1\nkey left\ntype 2\\n", 12.0f},  // scan 75 would be a 'K'
      {"type 1\nkey up\nkey f1\ntype 2\\n", 12.0f},
      {"type 3\nkey tab\ntype 4\\e5\\n", 345.0f},  // control keys are ignored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    float value = kOld;
    ASSERT_TRUE(read(c.keys, value));
    EXPECT_EQ(value, c.value);
  }
}

TEST_F(ConsoleReading, EveryReadingTakesALineAfresh) {
  script("type abc\\n\ntype 4\\n\ntype x1\\n\ntype 2.5\\n");
  float a = kOld, b = kOld, c = kOld, d = kOld;
  ASSERT_TRUE(run([&] {
    input_float(a);
    input_float(b);
    input_float(c);
    input_float(d);
  }));
  EXPECT_EQ(a, kOld);
  EXPECT_EQ(b, 4.0f);
  EXPECT_EQ(c, kOld);
  EXPECT_EQ(d, 2.5f);
}

TEST_F(ConsoleReading, EchoAtTheCursorAndCursorAfterEnter) {
  float value = kOld;
  ASSERT_TRUE(read("type 2.5x\\b\\n", value, 61, 6));
  EXPECT_EQ(value, 2.5f);
  EXPECT_TRUE(cells_show(61, 6, "2.5 "));  // the removed x is blanked
  EXPECT_EQ(platform::console_column(), 1);
  EXPECT_EQ(platform::console_row(), 7);

  ASSERT_TRUE(read("type 1\\n", value, 70, 30));
  EXPECT_EQ(platform::console_column(), 1);
  EXPECT_EQ(platform::console_row(), 30);  // the last row stays the last
}

TEST_F(ConsoleReading, TypingStopsAtTheLastColumn) {
  float value = kOld;
  ASSERT_TRUE(read("type 1234567890\\n", value, 75, 10));
  EXPECT_EQ(value, 123456.0f);
  EXPECT_TRUE(cells_show(75, 10, "123456"));
  EXPECT_TRUE(cells_show(1, 11, "     "));  // nothing spilled onto the next row

  ASSERT_TRUE(read("type 1234567\\b\\b8\\n", value, 78, 12));
  EXPECT_EQ(value, 18.0f);
  EXPECT_TRUE(cells_show(78, 12, "18 "));

  // A very long line keeps only what fits.
  ASSERT_TRUE(read("type " + std::string(500, '9') + "\\n", value, 1, 14));
  EXPECT_EQ(value, FLT_MAX);
  EXPECT_TRUE(cells_show(1, 15, " "));
}

TEST_F(ConsoleReading, NoEnterLeavesTheValue) {
  float value = kOld;
  EXPECT_FALSE(read("type 12", value));  // the machine is switched off first
  EXPECT_EQ(value, kOld);

  // Switched off on a full last row: the cursor is still on the screen.
  EXPECT_FALSE(read("type 1234567890", value, 75, 30));
  EXPECT_EQ(platform::console_column(), 80);
  EXPECT_EQ(platform::console_row(), 30);
  platform::console_write("x");
  EXPECT_TRUE(cells_show(75, 30, "12345x"));
}

}  // namespace
