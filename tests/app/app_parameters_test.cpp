// Entry and change of the four parameters, typed through input scripts, and
// their summary on the screen.
#include <gtest/gtest.h>

#include <string>

#include "app/bottoni.h"
#include "app/parametri.h"
#include "app/stato.h"
#include "mouse/mouse.h"
#include "platform/device/fonts.h"
#include "platform/device/mouse_driver.h"
#include "tests/support/buttons.h"
#include "tests/support/machine_fixture.h"

namespace {

class ParametersTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    velox_s = accel_s = tempo = velox_o = 0;
    op_draw.draw(0);
    op_change.draw(0);
    mousereset();
    mostramouse();
  }

  // The summary's three lines as the console shows them.
  void expect_summary(const std::string& first, const std::string& second,
                      const std::string& third) {
    EXPECT_TRUE(cells_show(20, 4, first)) << first;
    EXPECT_TRUE(cells_show(20, 5, second)) << second;
    EXPECT_TRUE(cells_show(20, 6, third)) << third;
  }
};

TEST_F(ParametersTest, EntryLimitsFromAboveOnly) {
  struct Case {
    const char* typed;
    float velox_s, accel_s, tempo, velox_o;
    const char *first, *second, *third;
  };
  const Case cases[] = {
      {"12\\n-3\\n5\\n0.5\\n", 10, -3, 5, 0.5f, "S: Velocità = 10  Accelerazione = -3",
       "Tempo tra due emissioni = 5", "Onda: Velocità = 0.5"},
      {"10\\n5.5\\n10.5\\n10\\n", 10, 5, 5, 10, "S: Velocità = 10  Accelerazione = 5",
       "Tempo tra due emissioni = 5", "Onda: Velocità = 10"},
      // The rest of this first line lies under "CAMBIA VALORI", drawn after it.
      {"1.2345678\\n0.00001\\n-0.1\\n1e7\\n", 1.2345678f, 0.00001f, -0.1f, 10,
       "S: Velocità = 1.234568  Accelerazione", "Tempo tra due emissioni = -0.1",
       "Onda: Velocità = 10"},
      {"-20000000\\n0\\n0\\n-1.5\\n", -20000000.0f, 0, 0, -1.5f,
       "S: Velocità = -2e+07  Accelerazione = 0", "Tempo tra due emissioni = 0",
       "Onda: Velocità = -1.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    script(std::string("type ") + c.typed);
    ASSERT_TRUE(run(nuova_onda));
    EXPECT_EQ(velox_s, c.velox_s);
    EXPECT_EQ(accel_s, c.accel_s);
    EXPECT_EQ(tempo, c.tempo);
    EXPECT_EQ(velox_o, c.velox_o);
    expect_summary(c.first, c.second, c.third);
  }
}

TEST_F(ParametersTest, TextThatIsNotANumberKeepsTheValue) {
  accel_s = 0.75f;
  script("type 2\\nabc\\n");
  EXPECT_FALSE(run(nuova_onda));  // waiting for the third value when the script ends
  EXPECT_EQ(velox_s, 2);
  EXPECT_EQ(accel_s, 0.75f);
  EXPECT_TRUE(cells_show(5, 11, "Tempo tra due emissioni d'onda (Secondi): "));
}

// Every prompt on its row, the typed text echoed after it; the pointer stays
// hidden while the keyboard is awaited.
TEST_F(ParametersTest, PromptsStandOnRowsNineToTwelve) {
  script("type 1\\n2\\n3\\n");
  EXPECT_FALSE(run(nuova_onda));
  EXPECT_TRUE(cells_show(5, 9, "Velocità della sorgente (Pixel/Secondo): 1"));
  EXPECT_TRUE(cells_show(5, 10, "Accelerazione della sorgente (Pixel/Sec/Sec): 2"));
  EXPECT_TRUE(cells_show(5, 11, "Tempo tra due emissioni d'onda (Secondi): 3"));
  EXPECT_TRUE(cells_show(5, 12, "Velocità di propagazione dell'onda (Pixel/Secondo): "));
  EXPECT_FALSE(platform::mouse_driver_pointer_visible());
  EXPECT_EQ(pixel(15, 115), 1);   // the lower area, dark grey
  EXPECT_EQ(pixel(560, 150), 1);  // right of the entry panel
  EXPECT_EQ(pixel(30, 190), 0);   // inside it
}

// The accented letter is the console's glyph 0x85, one cell wide.
TEST_F(ParametersTest, AccentedLetterIsCodePage437) {
  velox_s = 1;
  scrivi_onda();
  const int x0 = 8 * (30 - 1), y0 = 16 * (4 - 1);  // "S: Velocità": à in column 30
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool ink = (platform::kFont8x16[0x85][y] >> (7 - x)) & 1;
      ASSERT_EQ(pixel(x0 + x, y0 + y) != 0, ink) << x << "," << y;
    }
  }
  EXPECT_TRUE(cells_show(31, 4, " = 1"));
}

TEST_F(ParametersTest, AfterAnEntryTheScreenAndButtonsChange) {
  const buttons::ScreenPoint draw = buttons::disegna_onda(), change = buttons::cambia_valori();
  platform::mouse_driver_move(draw.x, draw.y);
  EXPECT_EQ(op_draw.test(), 0);
  platform::mouse_driver_move(change.x, change.y);
  EXPECT_EQ(op_change.test(), 0);

  script("type 1\\n0\\n1\\n2\\n\nwait 60000");  // then polls find no input
  ASSERT_TRUE(run(nuova_onda));
  EXPECT_TRUE(platform::mouse_driver_pointer_visible());
  EXPECT_EQ(op_change.test(), 1);
  platform::mouse_driver_move(draw.x, draw.y);
  EXPECT_EQ(op_draw.test(), 1);
  EXPECT_EQ(pixel(300, 300), 0);  // the black panel left in place of the entry
  EXPECT_EQ(pixel(300, 440), 1);  // the lower area below it
  EXPECT_EQ(pixel(22, 82), 3);    // "DISEGNA ONDA" and "CAMBIA VALORI" raised
  EXPECT_EQ(pixel(472, 42), 3);
}

// The long first line is not cut: its 39th character lies across the panel's
// right frame.
TEST_F(ParametersTest, LongSummaryLineCrossesThePanel) {
  velox_s = 2.25f;
  accel_s = 1.5f;
  scrivi_onda();
  const std::string line = "S: Velocità = 2.25  Accelerazione = 1.5";
  EXPECT_TRUE(cells_show(20, 4, line));
  EXPECT_EQ(line.size(), 40u);  // 39 characters, à taking two bytes
  EXPECT_TRUE(cells_show(58, 4, "5"));

  velox_s = 0;
  accel_s = 0.00001f;
  scrivi_onda();
  EXPECT_TRUE(cells_show(20, 4, "S: Velocità = 0  Accelerazione = 1e-05"));
}

TEST_F(ParametersTest, ChangeShowsThePresentValueAndKeepsItOnEnter) {
  velox_s = 2.5f;
  accel_s = 1;
  tempo = 0.5f;
  velox_o = 3;
  script("");
  EXPECT_FALSE(run(cambia_onda));
  EXPECT_TRUE(cells_show(61, 6, "2.5 --> "));
  mousereset();  // the interrupted change left the pointer hidden
  mostramouse();

  struct Case {
    const char* typed;
    float velox_s, accel_s, tempo, velox_o;
  };
  const Case cases[] = {
      {"\\n\\n\\n\\n", 2.5f, 1, 0.5f, 3},    // Enter alone keeps every value
      {"7\\n\\nx\\n20\\n", 7, 1, 0.5f, 10},  // one changed, one bad line, one cut
      {"-1\\n6\\n-2\\n0.25\\n", -1, 5, -2, 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    script(std::string("type ") + c.typed);
    ASSERT_TRUE(run(cambia_onda));
    EXPECT_EQ(velox_s, c.velox_s);
    EXPECT_EQ(accel_s, c.accel_s);
    EXPECT_EQ(tempo, c.tempo);
    EXPECT_EQ(velox_o, c.velox_o);
  }
  expect_summary("S: Velocità = -1  Accelerazione = 5", "Tempo tra due emissioni = -2",
                 "Onda: Velocità = 0.25");
  for (int y = 73; y <= 97; ++y)
    for (int x = 473; x <= 617; ++x) ASSERT_EQ(pixel(x, y), 0) << x << "," << y;
  EXPECT_TRUE(platform::mouse_driver_pointer_visible());
}

// The summary is rewritten after each value, before the next is asked for.
TEST_F(ParametersTest, ChangeUpdatesTheSummaryAtOnce) {
  velox_s = 1;
  accel_s = 2;
  tempo = 3;
  velox_o = 4;
  script("type 9\\n");
  EXPECT_FALSE(run(cambia_onda));
  EXPECT_TRUE(cells_show(20, 4, "S: Velocità = 9  Accelerazione = 2"));
  EXPECT_TRUE(cells_show(61, 6, "2 --> "));
  EXPECT_FALSE(platform::mouse_driver_pointer_visible());
}

}  // namespace
