// The mouse routines over the driver: exclusive press tests, releases reported
// once, the pointer's rectangle test, visibility nesting and limits.
#include <gtest/gtest.h>

#include "mouse/mouse.h"
#include "platform/device/mouse_driver.h"
#include "tests/support/machine_fixture.h"

namespace {

using platform::kButtonLeft;
using platform::kButtonMiddle;
using platform::kButtonRight;
using platform::mouse_driver_button;
using platform::mouse_driver_move;

// Drives the simulated mouse device directly with button and move calls, then reads the result
// back through the program's routines. Button state and the press and release counts stay in the
// driver between calls, and several queries clear what they read, so the order of queries within a
// test is part of what is checked.
class MouseRoutines : public MachineTest {
 protected:
  // Lifts all three buttons before pressing the listed ones, so nothing held for the previous case
  // leaks into the next.
  static void hold(std::initializer_list<int> buttons) {
    for (int b : {kButtonLeft, kButtonRight, kButtonMiddle}) mouse_driver_button(b, false);
    for (int b : buttons) mouse_driver_button(b, true);
  }
};

TEST_F(MouseRoutines, PressTestsAreExclusive) {
  struct Case {
    std::initializer_list<int> held;
    int16_t left, right, either;
  };
  // All eight combinations of three buttons. A button counts only when held alone: left with right
  // gives 0 even for the either test, and so does the middle one. The lists' backing arrays live
  // as long as this table because it is brace-initialised in place.
  const Case cases[] = {
      {{}, 0, 0, 0},
      {{kButtonLeft}, 1, 0, 1},
      {{kButtonRight}, 0, 1, 1},
      {{kButtonMiddle}, 0, 0, 0},
      {{kButtonLeft, kButtonRight}, 0, 0, 0},
      {{kButtonLeft, kButtonMiddle}, 0, 0, 0},
      {{kButtonRight, kButtonMiddle}, 0, 0, 0},
      {{kButtonLeft, kButtonRight, kButtonMiddle}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    hold(c.held);
    SCOPED_TRACE(testing::Message() << "buttons held: " << c.held.size());
    EXPECT_EQ(mousespremuto(), c.left);
    EXPECT_EQ(mousedpremuto(), c.right);
    EXPECT_EQ(mousepremuto(), c.either);
  }
}

TEST_F(MouseRoutines, PressIsSeenWhileHeldNotAfterAClickBetweenPolls) {
  mouse_driver_button(kButtonLeft, true);
  // Repeated reads stay 1 because the test looks at the button's present state, not at a press
  // count that the first read would use up.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(mousespremuto(), 1) << "poll " << i;
  mouse_driver_button(kButtonLeft, false);
  mouse_driver_button(kButtonLeft, true);
  mouse_driver_button(kButtonLeft, false);
  EXPECT_EQ(mousespremuto(), 0);
}

TEST_F(MouseRoutines, PressCountIsClearedByThePressTest) {
  mouse_driver_button(kButtonLeft, true);
  mouse_driver_button(kButtonLeft, false);
  mouse_driver_button(kButtonLeft, true);
  // Two presses are counted by now, and this query clears them. The -1 values below show that both
  // outputs are really written.
  EXPECT_EQ(mousespremuto(), 1);
  int16_t stato = -1, conteggio = -1;
  mouseottinfoppremuto(stato, conteggio, 0);
  // The state still reports the left button down; only the count went to 0.
  EXPECT_EQ(stato, 1);
  EXPECT_EQ(conteggio, 0);
}

TEST_F(MouseRoutines, ReleaseIsReportedOnce) {
  mouse_driver_button(kButtonLeft, true);
  mouse_driver_button(kButtonLeft, false);
  EXPECT_EQ(mousesrilasciato(), 1);
  EXPECT_EQ(mousesrilasciato(), 0);

  mouse_driver_button(kButtonRight, true);
  mouse_driver_button(kButtonRight, false);
  EXPECT_EQ(mousesrilasciato(), 0) << "the right button's release is not the left's";
  EXPECT_EQ(mousedrilasciato(), 1);
  EXPECT_EQ(mousedrilasciato(), 0);
}

// The left query returns 0 because right is down, yet still discards the three left releases.
// Asking again with no button held proves it, while right's own release remains to be reported.
TEST_F(MouseRoutines, ReleaseWhileAnotherButtonIsDownIsClearedUnreported) {
  for (int i = 0; i < 3; ++i) {
    mouse_driver_button(kButtonLeft, true);
    mouse_driver_button(kButtonLeft, false);
  }
  mouse_driver_button(kButtonRight, true);
  EXPECT_EQ(mousesrilasciato(), 0);
  mouse_driver_button(kButtonRight, false);
  EXPECT_EQ(mousesrilasciato(), 0) << "those releases were cleared by the query";
  EXPECT_EQ(mousedrilasciato(), 1);
}

TEST_F(MouseRoutines, ReleaseInfoCountsAndClears) {
  for (int i = 0; i < 4; ++i) {
    mouse_driver_button(kButtonRight, true);
    mouse_driver_button(kButtonRight, false);
  }
  mouse_driver_button(kButtonLeft, true);
  int16_t stato = 0, conteggio = 0;
  mouseottinfoprilasciato(stato, conteggio, 1);
  // The state covers the buttons now down, here left, although the count asked for is the right
  // button's.
  EXPECT_EQ(stato, 1);
  EXPECT_EQ(conteggio, 4);
  mouseottinfoprilasciato(stato, conteggio, 1);
  EXPECT_EQ(conteggio, 0);
}

TEST_F(MouseRoutines, GetmouseIncludesAllFourEdges) {
  struct Case {
    int x, y;
    int16_t inside;
  };
  // The four corners and the centre, then one pixel beyond each side.
  const Case cases[] = {{10, 20, 1}, {20, 10, 1}, {10, 10, 1}, {20, 20, 1}, {15, 15, 1},
                        {9, 15, 0},  {21, 15, 0}, {15, 9, 0},  {15, 21, 0}};
  for (const Case& c : cases) {
    mouse_driver_move(c.x, c.y);
    EXPECT_EQ(getmouse(10, 10, 20, 20), c.inside) << "(" << c.x << ", " << c.y << ")";
  }
}

TEST_F(MouseRoutines, CoordmouseReadsThePointer) {
  mouse_driver_move(123, 456);
  int16_t x = 0, y = 0;
  coordmouse(x, y);
  EXPECT_EQ(x, 123);
  EXPECT_EQ(y, 456);
  // Out-of-range positions are clamped to the 640 × 480 screen: -5 becomes 0 and 900 becomes 479.
  mouseimpostaposizione(-5, 900);
  coordmouse(x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 479);
}

TEST_F(MouseRoutines, VisibilityNestsAndNeverRisesAboveShown) {
  EXPECT_FALSE(platform::mouse_driver_pointer_visible()) << "hidden at power-on";
  nascondimouse();  // a pair before the reset leaves it hidden
  mostramouse();
  EXPECT_FALSE(platform::mouse_driver_pointer_visible());

  mousereset();
  mostramouse();
  EXPECT_TRUE(platform::mouse_driver_pointer_visible());
  // Two hides need two shows: the first show below leaves one hide outstanding.
  nascondimouse();
  nascondimouse();
  mostramouse();
  EXPECT_FALSE(platform::mouse_driver_pointer_visible()) << "only the outermost show shows";
  mostramouse();
  EXPECT_TRUE(platform::mouse_driver_pointer_visible());
  mostramouse();  // shown already: no change
  // One hide is enough here; had the surplus show been counted, the pointer would still be
  // visible.
  nascondimouse();
  EXPECT_FALSE(platform::mouse_driver_pointer_visible());

  mostramouse();
  mouseinit();
  EXPECT_FALSE(platform::mouse_driver_pointer_visible()) << "both resets hide the pointer";
}

TEST_F(MouseRoutines, MouseinitReportsADriver) {
  EXPECT_EQ(mouseinit(), 1);
}

TEST_F(MouseRoutines, WindowLimitsThePointer) {
  mouse_driver_move(600, 400);
  // Setting the window pulls the pointer in at once, from (600, 400) to (300, 200), with no move
  // in between.
  mouseimpostafinestra(100, 50, 300, 200);
  int16_t x = 0, y = 0;
  coordmouse(x, y);
  EXPECT_EQ(x, 300);
  EXPECT_EQ(y, 200);
  // Tries the left and bottom limits together; the move to (639, 0) further down tries the right
  // and top ones.
  mouse_driver_move(0, 479);
  coordmouse(x, y);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 200);

  mouseimpostafinestra(300, 200, 100, 50);  // given the wrong way round: the same limits
  mouse_driver_move(639, 0);
  coordmouse(x, y);
  EXPECT_EQ(x, 300);
  EXPECT_EQ(y, 50);

  mousereset();  // the whole screen again
  mouse_driver_move(639, 479);
  coordmouse(x, y);
  EXPECT_EQ(x, 639);
  EXPECT_EQ(y, 479);
}

}  // namespace
