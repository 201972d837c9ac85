// Hostile entries through the whole program: numbers beyond the float range and
// below it, negative zero, lines longer than the screen, letters, lone signs and
// points, Backspace past the start and keys at the last column. Each lesson
// enters the values, shows them, runs the animation to its limit or to the right
// button, and leaves the screen as the conversions say.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>

#include "app/bottoni.h"
#include "app/parametri.h"
#include "app/programma.h"
#include "app/stato.h"
#include "platform/api/graphics.h"
#include "platform/device/mouse_driver.h"
#include "tests/support/buttons.h"
#include "tests/support/machine_fixture.h"

namespace {

// Presses and releases the left button on a screen point.
std::string click(buttons::ScreenPoint p) {
  return buttons::move_to(p) + "\npress left\nwait 50\nrelease left\nwait 50\n";
}

// "NUOVA ONDA" with four typed lines (script escapes: \b Backspace).
std::string entry(const std::string& a, const std::string& b, const std::string& c,
                  const std::string& d) {
  return click(buttons::nuova_onda()) + "type " + a + "\\n" + b + "\\n" + c + "\\n" + d +
         "\\n\nwait 50\n";
}

// "DISEGNA ONDA", then the right button held after run_ms unless the run
// reached its limit before.
std::string animation(int run_ms) {
  return click(buttons::disegna_onda()) + "wait " + std::to_string(run_ms) +
         "\npress right\nwait 300\nrelease right\nwait 50\n";
}

std::string repeat(char c, int n) {
  return std::string(static_cast<size_t>(n), c);
}

// The first characters of a UTF-8 text.
std::string first_characters(const std::string& utf8, size_t count) {
  size_t i = 0;
  for (size_t seen = 0; i < utf8.size(); ++i) {
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0u) == 0x80u) continue;
    if (seen++ == count) break;
  }
  return utf8.substr(0, i);
}

bool same_bits(float a, float b) {
  return std::signbit(a) == std::signbit(b) && (a == b || (std::isnan(a) && std::isnan(b)));
}

struct Case {
  const char* what;
  std::string lesson;
  float velox_s, accel_s, tempo, velox_o;
  const char* shown_velox_s;
  const char* shown_accel_s;
  const char* shown_tempo;
  const char* shown_velox_o;
  bool to_limit;  // the run ends by itself after 500 fronts
};

class HostileEntriesTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    velox_s = accel_s = tempo = velox_o = 0;
    no = 0;
  }
};

TEST_F(HostileEntriesTest, LessonsRunAndShowWhatTheConversionsGive) {
  const Case cases[] = {
      {"beyond the limits and the float range, negative zero",
       entry("1e38", "-1e38", "3.4e39", "-0") + animation(1500), 10, -1e38f, 5, -0.0f, "10",
       "-1e+38", "5", "0", false},
      {"the largest floats of either sign and the smallest subnormals",
       entry("-3.4e39", "1e-45", "-1e-45", "1e-50") + animation(1500), -FLT_MAX, 1e-45f, -1e-45f, 0,
       "-3.402823e+38", "1.401298e-45", "-1.401298e-45", "0", true},
      {"lines of digits longer than the room left on the screen",
       entry(repeat('9', 50), "-" + repeat('9', 60), "0." + repeat('0', 40) + "1",
             "-" + repeat('1', 40)) +
           animation(1500),
       10, -1e29f, 0, -11111111111111111111111.0f, "10", "-1e+29", "0", "-1.111111e+22", false},
      {"letters, a lone sign, a lone point and a bare exponent keep the old values",
       entry("2", "-0.5", "0.3", "4") + entry("abc", "-", ".", "e5") + animation(1500), 2, -0.5f,
       0.3f, 4, "2", "-0.5", "0.3", "4", false},
      {"numbers followed by letters, a dangling exponent, leading blanks",
       entry("1e", "2.5e-3x", "  1.5", "+.5e+1z") + animation(1500), 1, 0.0025f, 1.5f, 5, "1",
       "0.0025", "1.5", "5", false},
      {"Backspace past the start of the line",
       entry("\\b\\b\\b\\b7", "12\\b\\b\\b\\b\\b-2", "3\\b\\b.25", "9\\b\\b\\b") + animation(1500),
       7, -2, 0.25f, 0, "7", "-2", "0.25", "0", false},
      // After the first entry "-3.402823e+38 --> " ends on column 78, so the
      // change of the source's velocity has room for two keys only, and that
      // of the acceleration ("1.401298e-45 --> ") for three.
      {"keys at the last column of a change",
       entry("-3.4e39", "1e-45", "-1", "2") + click(buttons::cambia_valori()) +
           "type -123456\\n456789\\n\\n\\n\nwait 50\n" + animation(1000),
       -1, 5, -1, 2, "-1", "5", "-1", "2", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    velox_s = accel_s = tempo = velox_o = 0;
    no = 0;
    script(c.lesson);
    EXPECT_FALSE(run(programma));

    EXPECT_TRUE(same_bits(velox_s, c.velox_s)) << velox_s;
    EXPECT_TRUE(same_bits(accel_s, c.accel_s)) << accel_s;
    EXPECT_TRUE(same_bits(tempo, c.tempo)) << tempo;
    EXPECT_TRUE(same_bits(velox_o, c.velox_o)) << velox_o;
    // The first line is cut where "CAMBIA VALORI" covers it (column 59 on).
    const std::string first =
        std::string("S: Velocità = ") + c.shown_velox_s + "  Accelerazione = " + c.shown_accel_s;
    EXPECT_TRUE(cells_show(20, 4, first_characters(first, 39))) << first;
    EXPECT_TRUE(cells_show(20, 5, std::string("Tempo tra due emissioni = ") + c.shown_tempo));
    EXPECT_TRUE(cells_show(20, 6, std::string("Onda: Velocità = ") + c.shown_velox_o));

    // The run is over: full-screen viewport, counter panel empty, pointer back,
    // and the last frame holds only the black ground, the source and the fronts.
    EXPECT_EQ(no == limite_onde, c.to_limit) << no;
    EXPECT_GE(no, 1);
    const platform::Viewport v = platform::current_viewport();
    EXPECT_TRUE(v.left == 0 && v.top == 0 && v.right == 639 && v.bottom == 479 && v.clip);
    EXPECT_EQ(count(473, 73, 617, 97, 0), 145 * 25);
    EXPECT_TRUE(platform::mouse_driver_pointer_visible());
    const int area = 593 * 333;
    EXPECT_EQ(
        count(24, 124, 616, 456, 0) + count(24, 124, 616, 456, 6) + count(24, 124, 616, 456, 8),
        area);

    // Each value in full, as a change of values offers it in the counter panel:
    // empty lines keep the values before it, and the reading of this one waits.
    const char* shown[] = {c.shown_velox_s, c.shown_accel_s, c.shown_tempo, c.shown_velox_o};
    std::string keep;
    for (const char* text : shown) {
      script(keep.empty() ? "wait 50" : "type " + keep + "\nwait 50");
      EXPECT_FALSE(run(cambia_onda));
      EXPECT_TRUE(cells_show(61, 6, std::string(text) + " --> ")) << text;
      keep += "\\n";
    }
  }
}

}  // namespace
