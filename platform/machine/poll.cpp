#include "platform/machine/poll.h"

#include "platform/device/keyboard.h"
#include "platform/device/mouse_driver.h"
#include "platform/device/screen.h"
#include "platform/host.h"
#include "platform/machine/clock.h"
#include "platform/machine/front_panel.h"
#include "platform/machine/power.h"
#include "platform/machine/signals.h"

namespace platform {
namespace {

constexpr uint64_t kIdleNs = 1'000'000;
constexpr uint64_t kMsNs = 1'000'000;
// While paused the machine looks at its panel this often, and at once when a
// host's event changes it.
constexpr uint64_t kPausedLookNs = 50'000'000;

struct Poll {
  uint64_t frames = 0;
  uint64_t next_present = 0;
  bool pointer_known = false;
  bool pointer_visible = false;
};

Poll poll_;

// Shows the screen when it changed and the refresh it belongs to is due.
void present_if_due(Host& h) {
  Screen& s = screen();
  if (!s.any_dirty()) return;
  const uint64_t now = machine_now(h);
  if (now < poll_.next_present) return;
  h.present(s);
  s.clear_dirty();
  ++poll_.frames;
  poll_.next_present = (now / kRefreshNs + 1) * kRefreshNs;
}

void update_pointer(Host& h) {
  const bool visible = mouse_driver_pointer_visible();
  if (poll_.pointer_known && visible == poll_.pointer_visible) return;
  poll_.pointer_known = true;
  poll_.pointer_visible = visible;
  h.set_pointer_visible(visible);
}

// A signal or the panel's power button switches the machine off.
void check_power() {
  if (const int sig = caught_signal(); sig != 0) throw PowerOff{128 + sig};
  if (const int status = front_panel().power_off_status(); status >= 0) throw PowerOff{status};
}

// Nothing moves while paused: the host keeps its screen and its keys alive,
// and input other than the panel's waits with the host.
void hold_while_paused(Host& h) {
  while (front_panel().paused()) {
    check_power();
    h.idle_until(h.now_ns() + kPausedLookNs);
  }
  check_power();
}

void dispatch(const InputEvent& e) {
  switch (e.type) {
    case InputEvent::Type::pointer_move:
      mouse_driver_move(e.x, e.y);
      break;
    case InputEvent::Type::button_down:
    case InputEvent::Type::button_up:
      mouse_driver_button(e.button, e.type == InputEvent::Type::button_down);
      break;
    case InputEvent::Type::key:
      keyboard_push(e.code);
      break;
    case InputEvent::Type::special_key:
      keyboard_push_special(e.code);
      break;
    case InputEvent::Type::quit:
      throw PowerOff{e.status};
    case InputEvent::Type::speed:
      front_panel().set_speed(e.speed);
      break;
  }
}

// At most one input event; true when one came.
bool take_event(Host& h) {
  hold_while_paused(h);
  InputEvent e;
  if (!h.next_event(e)) return false;
  dispatch(e);
  return true;
}

// The host's clock reaches the emulated time, the pause held meanwhile.
void catch_up_held(Host& h) {
  for (;;) {
    hold_while_paused(h);
    catch_up(h);
    if (!front_panel().paused()) return;
  }
}

}  // namespace

void poll_power_on() {
  poll_ = Poll{};
}

void poll_point() {
  Host* h = host();
  if (h == nullptr) return;
  const bool drew = charge_pixels();
  catch_up_held(*h);
  present_if_due(*h);
  const bool input = take_event(*h);
  update_pointer(*h);
  // Nothing changed: the host idles, the program never sleeps. A frame that
  // waits for its refresh keeps the wait short.
  if (!drew && !input) {
    const uint64_t until = h->now_ns() + kIdleNs;
    if (screen().any_dirty()) {
      h->wait_until(until);
    } else {
      h->idle_until(until);
    }
    catch_up_held(*h);
  }
}

void wait_ms(uint32_t ms) {
  Host* h = host();
  if (h == nullptr) return;
  charge_pixels();
  catch_up_held(*h);
  const uint64_t end = emulated_ns() + static_cast<uint64_t>(ms) * kMsNs;
  // The delay passes in steps of at most a millisecond, so frames are shown and
  // input reaches the devices meanwhile.
  for (;;) {
    present_if_due(*h);
    take_event(*h);
    update_pointer(*h);
    const uint64_t now = machine_now(*h);
    if (now >= end) break;
    wait_for(*h, end - now > kMsNs ? now + kMsNs : end);
  }
  catch_up_held(*h);
}

uint64_t frames_shown() {
  return poll_.frames;
}

}  // namespace platform
