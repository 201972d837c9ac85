// The whole program run in-process: the main screen it draws, the presses its
// main loop answers and those it ignores, and the confirmed exit.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/bottoni.h"
#include "app/programma.h"
#include "app/stato.h"
#include "platform/device/mouse_driver.h"
#include "platform/device/screen.h"
#include "tests/support/buttons.h"
#include "tests/support/machine_fixture.h"

namespace {

std::vector<uint8_t> screen_pixels() {
  const platform::Screen& s = platform::screen();
  std::vector<uint8_t> v;
  for (int y = 0; y < platform::kScreenHeight; ++y) v.insert(v.end(), s.row(y), s.row(y) + 640);
  return v;
}

class ProgramTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    velox_s = accel_s = tempo = velox_o = 0;
    no = 0;
  }

  // Runs the program until the script is over; true when it ended by itself.
  bool run_program(const std::string& text) {
    script(text);
    return run(programma);
  }
};

TEST_F(ProgramTest, StartUpDrawsTheMainScreen) {
  ASSERT_FALSE(run_program("wait 200"));
  EXPECT_TRUE(platform::mouse_driver_pointer_visible());
  // Title bar with the white title centred from x 251.
  EXPECT_EQ(pixel(30, 10), 9);
  EXPECT_GT(count(251, 8, 386, 15, 4), 100);
  EXPECT_EQ(count(240, 8, 250, 15, 4), 0);
  EXPECT_EQ(pixel(10, 10), 2);  // exit box face
  // The emblem in the top-right corner, over the title bar.
  EXPECT_GT(count(614, 0, 639, 25, 8), 20);
  // "NUOVA ONDA" raised with a white label; the other two sunken, dark labels.
  EXPECT_EQ(pixel(22, 42), 3);
  EXPECT_EQ(pixel(112, 58), 1);
  EXPECT_GT(count(27, 47, 106, 54, 4), 50);
  EXPECT_EQ(pixel(22, 82), 1);
  EXPECT_EQ(count(27, 87, 122, 94, 4), 0);
  EXPECT_GT(count(27, 87, 122, 94, 1), 50);
  EXPECT_EQ(pixel(472, 42), 1);
  EXPECT_EQ(count(477, 47, 580, 54, 4), 0);
  EXPECT_EQ(op_new.attiva, 1);
  EXPECT_EQ(op_draw.attiva, 0);
  EXPECT_EQ(op_change.attiva, 0);
  // Summary and counter panels framed and empty; the client area below them bare.
  EXPECT_EQ(count(143, 43, 457, 97, 0), 315 * 55);
  EXPECT_EQ(count(473, 73, 617, 97, 0), 145 * 25);
  EXPECT_NE(pixel(140, 70), 1);
  EXPECT_NE(pixel(620, 85), 1);
  EXPECT_EQ(count(4, 110, 635, 475, 1), 632 * 366);
}

// Presses that must leave the main screen as start-up drew it.
TEST_F(ProgramTest, PressesThatDoNothing) {
  ASSERT_FALSE(run_program("wait 200"));
  const std::vector<uint8_t> main_screen = screen_pixels();
  struct Case {
    const char* what;
    std::string script;
  };
  const auto click = [](buttons::ScreenPoint p) {
    return buttons::move_to(p) + "\npress left\nwait 50\nrelease left\nwait 100\n";
  };
  const buttons::ScreenPoint middle = buttons::nuova_onda();
  const Case cases[] = {
      {"DISEGNA ONDA before an entry", click(buttons::disegna_onda())},
      {"CAMBIA VALORI before an entry", click(buttons::cambia_valori())},
      {"both buttons on NUOVA ONDA",
       buttons::move_to(middle) +
           "\npress right\npress left\nwait 100\nrelease left\nrelease right\nwait 100"},
      {"left outline of NUOVA ONDA", click({op_new.ominx, middle.y})},
      {"right outline of NUOVA ONDA", click({op_new.omaxx, middle.y})},
      {"top outline of NUOVA ONDA", click({middle.x, op_new.ominy})},
      {"bottom outline of NUOVA ONDA", click({middle.x, op_new.omaxy})},
      {"the empty client area", click({300, 300})},
      {"exit box, answered with n", click({10, 10}) + "type n\nwait 100"},
      {"exit box, answered No", click({10, 10}) + click({100, 75})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(run_program(c.script));
    EXPECT_TRUE(screen_pixels() == main_screen);
    EXPECT_EQ(velox_s, 0);
  }
}

// The left button still down when an entry returns: the next pass starts
// another entry under the pointer.
TEST_F(ProgramTest, HeldButtonRepeatsTheAction) {
  EXPECT_FALSE(run_program(buttons::move_to(buttons::nuova_onda()) +
                           "\npress left\nwait 50\ntype 1\\n0\\n1\\n2\\n3\\n\nwait 100"));
  EXPECT_EQ(velox_s, 3);
  EXPECT_EQ(tempo, 1);
  EXPECT_TRUE(cells_show(5, 9, "Velocità della sorgente (Pixel/Secondo): 3"));
}

// The pointer moved onto "DISEGNA ONDA" during the entry: the same pass starts
// the animation once the entry is over, without a new click.
TEST_F(ProgramTest, PointerOnDrawDuringEntryStartsTheAnimation) {
  EXPECT_FALSE(run_program(buttons::move_to(buttons::nuova_onda()) +
                           "\npress left\nwait 50\nrelease left\ntype 3\\n0\\n1\\n\n" +
                           buttons::move_to(buttons::disegna_onda()) + "\ntype 2\\n\nwait 1500"));
  EXPECT_EQ(velox_s, 3);
  EXPECT_GE(no, 2);
  EXPECT_TRUE(cells_show(61, 6, "Onde: " + std::to_string(no)));
  EXPECT_GT(count(24, 124, 616, 456, 8), 100);
}

// A lesson: entry, a run stopped with the right button, a change, a second run,
// the exit box declined and then confirmed: the window ends black.
TEST_F(ProgramTest, LessonEndsWithABlackWindow) {
  const std::string click = "\npress left\nwait 50\nrelease left\n";
  const std::string draw = buttons::move_to(buttons::disegna_onda()) + click;
  const std::string lesson =
      buttons::move_to(buttons::nuova_onda()) + click + "type 2\\n0\\n1\\n3\\n\n" + draw +
      "wait 1500\n"
      "press right\nwait 300\nrelease right\nwait 100\n" +
      buttons::move_to(buttons::cambia_valori()) + click + "type \\n0.5\\n\\n\\n\n" + draw +
      "wait 1500\n"
      "press right\nwait 300\nrelease right\nwait 100\n"
      "move 10 10\npress left\nwait 50\nrelease left\nwait 100\ntype n\nwait 100\n"
      "move 10 10\npress left\nwait 50\nrelease left\nwait 100\ntype s\nwait 100\n";
  ASSERT_TRUE(run_program(lesson));
  EXPECT_EQ(velox_s, 2);
  EXPECT_EQ(accel_s, 0.5f);
  EXPECT_GT(no, 1);
  EXPECT_EQ(count(0, 0, 639, 479, 0), 640 * 480);
}

}  // namespace
