// The driver at register level: what each function answers in AX, BX, CX, DX.
#include <gtest/gtest.h>

#include "platform/api/mouse_interrupt.h"
#include "tests/support/machine_fixture.h"

namespace {

using platform::kButtonLeft;
using platform::kButtonRight;
using platform::mouse_driver_button;
using platform::mouse_driver_move;
using platform::MouseRegisters;

MouseRegisters call(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
  MouseRegisters r;
  r.ax = ax;
  r.bx = bx;
  r.cx = cx;
  r.dx = dx;
  platform::mouse_interrupt(r);
  return r;
}

using MouseDriver = MachineTest;

TEST_F(MouseDriver, ResetAnswersInstalledWithThreeButtonsAndCentresThePointer) {
  mouse_driver_move(5, 6);
  const MouseRegisters r = call(0x00);
  EXPECT_EQ(r.ax, 0xFFFF);
  EXPECT_EQ(r.bx, 3);
  const MouseRegisters p = call(0x03);
  EXPECT_EQ(p.cx, 320);
  EXPECT_EQ(p.dx, 240);
}

TEST_F(MouseDriver, SoftResetClearsCountsButKeepsHeldButtons) {
  mouse_driver_button(kButtonLeft, true);
  mouse_driver_button(kButtonRight, true);
  mouse_driver_button(kButtonRight, false);
  const MouseRegisters r = call(0x21);
  EXPECT_EQ(r.ax, 0x21) << "no result in AX";
  const MouseRegisters press = call(0x05, kButtonLeft);
  EXPECT_EQ(press.ax, 1) << "the left button is still down";
  EXPECT_EQ(press.bx, 0);
  EXPECT_EQ(call(0x06, kButtonRight).bx, 0);
}

TEST_F(MouseDriver, ReadGivesPositionAndStatus) {
  mouse_driver_move(17, 33);
  mouse_driver_button(kButtonRight, true);
  mouse_driver_button(platform::kButtonMiddle, true);
  const MouseRegisters r = call(0x03);
  EXPECT_EQ(r.bx, 6);
  EXPECT_EQ(r.cx, 17);
  EXPECT_EQ(r.dx, 33);
}

TEST_F(MouseDriver, PressInfoGivesWhereTheLastPressHappened) {
  mouse_driver_move(10, 20);
  mouse_driver_button(kButtonLeft, true);
  mouse_driver_button(kButtonLeft, false);
  mouse_driver_move(30, 40);
  mouse_driver_button(kButtonLeft, true);
  mouse_driver_move(50, 60);
  mouse_driver_button(kButtonLeft, false);
  mouse_driver_move(70, 80);

  const MouseRegisters press = call(0x05, kButtonLeft);
  EXPECT_EQ(press.ax, 0);
  EXPECT_EQ(press.bx, 2);
  EXPECT_EQ(press.cx, 30);
  EXPECT_EQ(press.dx, 40);
  const MouseRegisters release = call(0x06, kButtonLeft);
  EXPECT_EQ(release.bx, 2);
  EXPECT_EQ(release.cx, 50);
  EXPECT_EQ(release.dx, 60);
}

TEST_F(MouseDriver, OnlyARealChangeCounts) {
  mouse_driver_button(kButtonLeft, false);  // up already
  mouse_driver_button(kButtonLeft, true);
  mouse_driver_button(kButtonLeft, true);  // down already
  EXPECT_EQ(call(0x05, kButtonLeft).bx, 1);
  EXPECT_EQ(call(0x06, kButtonLeft).bx, 0);
}

TEST_F(MouseDriver, UnknownButtonNumbersAreHarmless) {
  mouse_driver_button(7, true);
  mouse_driver_button(-1, true);
  const MouseRegisters r = call(0x05, 9);
  EXPECT_EQ(r.ax, 0);
  EXPECT_EQ(r.bx, 0);
}

TEST_F(MouseDriver, CountsStayPositiveAsSignedWords) {
  for (int i = 0; i < 40000; ++i) {
    mouse_driver_button(kButtonLeft, true);
    mouse_driver_button(kButtonLeft, false);
  }
  EXPECT_EQ(call(0x05, kButtonLeft).bx, 0x7FFF);
  EXPECT_EQ(call(0x06, kButtonLeft).bx, 0x7FFF);
}

TEST_F(MouseDriver, HidesBeyondTheCounterRangeDoNotWrap) {
  call(0x00);
  for (int i = 0; i < 70000; ++i) call(0x02);
  for (int i = 0; i < 70000; ++i) call(0x01);
  EXPECT_TRUE(platform::mouse_driver_pointer_visible());
  call(0x02);
  EXPECT_FALSE(platform::mouse_driver_pointer_visible());
}

TEST_F(MouseDriver, LimitsStayOnTheScreen) {
  call(0x07, 0, static_cast<uint16_t>(-100), 2000);
  call(0x08, 0, 470, 0x8000);  // -32768 as a signed word: swapped
  mouse_driver_move(-50, 999);
  MouseRegisters r = call(0x03);
  EXPECT_EQ(r.cx, 0);
  EXPECT_EQ(r.dx, 470);
  mouse_driver_move(5000, -5000);
  r = call(0x03);
  EXPECT_EQ(r.cx, 639);
  EXPECT_EQ(r.dx, 0);
}

TEST_F(MouseDriver, MoveTakesSignedCoordinatesAndClamps) {
  call(0x04, 0, static_cast<uint16_t>(-1), 100);
  MouseRegisters r = call(0x03);
  EXPECT_EQ(r.cx, 0);
  EXPECT_EQ(r.dx, 100);
  call(0x04, 0, 320, 40000);  // a negative signed word
  r = call(0x03);
  EXPECT_EQ(r.cx, 320);
  EXPECT_EQ(r.dx, 0);
}

}  // namespace
