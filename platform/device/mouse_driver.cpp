// The emulated mouse driver: functions 0, 21h and 1–8 of its register-level
// entry over one pointer, three buttons and a visibility counter.
#include "platform/device/mouse_driver.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/device/screen.h"
#include "platform/device/word16.h"

namespace platform {
namespace {

constexpr int kButtons = 3;
constexpr uint16_t kInstalled = 0xFFFF;
// Counts stop here: the routines above read them as signed 16-bit words, and a
// larger count would read as negative, that is as no event at all.
constexpr uint16_t kCountCeiling = INT16_MAX;
// The counter's floor: hides beyond this are not counted, so it never wraps.
constexpr int kHiddenFloor = INT16_MIN;

struct ButtonEvents {
  uint16_t count = 0;
  int x = 0, y = 0;  // where the last such event happened
};

struct Driver {
  int x = 0, y = 0;
  int min_x = 0, max_x = kScreenWidth - 1;
  int min_y = 0, max_y = kScreenHeight - 1;
  uint16_t status = 0;  // bit b set while button b is down
  std::array<ButtonEvents, kButtons> presses{}, releases{};
  int visibility = -1;  // the pointer is drawn only at 0
};

Driver driver;

void clamp_pointer() {
  driver.x = std::clamp(driver.x, driver.min_x, driver.max_x);
  driver.y = std::clamp(driver.y, driver.min_y, driver.max_y);
}

// Both resets: the pointer centred and hidden, the limits the whole screen, the
// counts cleared. The status word follows the buttons really held, so it stays.
void reset_state() {
  const uint16_t held = driver.status;
  driver = Driver{};
  driver.status = held;
  driver.x = kScreenWidth / 2;
  driver.y = kScreenHeight / 2;
  for (int b = 0; b < kButtons; ++b) {
    const auto i = static_cast<size_t>(b);
    driver.presses[i].x = driver.releases[i].x = driver.x;
    driver.presses[i].y = driver.releases[i].y = driver.y;
  }
}

// Limits of one axis from a pair of registers: swapped when given the wrong way
// round and kept on the screen, then the pointer brought inside them.
void set_limits(uint16_t cx, uint16_t dx, int screen_max, int& lo, int& hi) {
  int a = to_signed_word(cx), b = to_signed_word(dx);
  if (a > b) std::swap(a, b);
  lo = std::clamp(a, 0, screen_max);
  hi = std::clamp(b, 0, screen_max);
  clamp_pointer();
}

// Functions 5 and 6: status now, the count since the last call (then cleared)
// and where the last such event happened.
void button_info(MouseRegisters& regs, std::array<ButtonEvents, kButtons>& events) {
  regs.ax = driver.status;
  if (regs.bx >= kButtons) {
    regs.bx = 0;
    regs.cx = to_word(driver.x);
    regs.dx = to_word(driver.y);
    return;
  }
  ButtonEvents& e = events[regs.bx];
  regs.bx = e.count;
  regs.cx = to_word(e.x);
  regs.dx = to_word(e.y);
  e.count = 0;
}

}  // namespace

void mouse_driver_call(MouseRegisters& regs) {
  switch (regs.ax) {
    case 0x00:
      reset_state();
      regs.ax = kInstalled;
      regs.bx = kButtons;
      break;
    case 0x21:
      reset_state();
      break;
    case 0x01:
      if (driver.visibility < 0) ++driver.visibility;
      break;
    case 0x02:
      if (driver.visibility > kHiddenFloor) --driver.visibility;
      break;
    case 0x03:
      regs.bx = driver.status;
      regs.cx = to_word(driver.x);
      regs.dx = to_word(driver.y);
      break;
    case 0x04:
      driver.x = to_signed_word(regs.cx);
      driver.y = to_signed_word(regs.dx);
      clamp_pointer();
      break;
    case 0x05:
      button_info(regs, driver.presses);
      break;
    case 0x06:
      button_info(regs, driver.releases);
      break;
    case 0x07:
      set_limits(regs.cx, regs.dx, kScreenWidth - 1, driver.min_x, driver.max_x);
      break;
    case 0x08:
      set_limits(regs.cx, regs.dx, kScreenHeight - 1, driver.min_y, driver.max_y);
      break;
    default:  // functions this driver does not offer leave the registers alone
      break;
  }
}

void mouse_driver_power_on() {
  driver.status = 0;
  reset_state();
}

void mouse_driver_move(int x, int y) {
  driver.x = x;
  driver.y = y;
  clamp_pointer();
}

void mouse_driver_button(int button, bool down) {
  if (button < 0 || button >= kButtons) return;
  const auto bit = static_cast<uint16_t>(1u << button);
  if (((driver.status & bit) != 0) == down) return;  // no change, no event
  driver.status = static_cast<uint16_t>(down ? driver.status | bit : driver.status & ~bit);
  ButtonEvents& e = (down ? driver.presses : driver.releases)[static_cast<size_t>(button)];
  if (e.count < kCountCeiling) ++e.count;
  e.x = driver.x;
  e.y = driver.y;
}

bool mouse_driver_pointer_visible() {
  return driver.visibility == 0;
}
int mouse_driver_x() {
  return driver.x;
}
int mouse_driver_y() {
  return driver.y;
}

}  // namespace platform
