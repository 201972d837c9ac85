// The device's pacing: drawing costs emulated time, and every poll lets the host
// catch up with it, see whole frames at most once per refresh and hand over one
// input event.
#include "platform/timer.h"

#include <cmath>

#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/mouse_driver.h"
#include "platform/screen.h"
#include "platform/signals.h"

namespace platform {
namespace {

constexpr uint64_t kIdleNs = 1'000'000;
constexpr uint64_t kMsNs = 1'000'000;

struct Clock {
  uint64_t emulated = 0;        // E, on the host's time line
  uint64_t pixels_charged = 0;  // screen().pixels_written() at the last charge
  double pixel_debt_ns = 0;     // fraction of a nanosecond not charged yet
  double speed = 1;
  uint64_t frames = 0;
  uint64_t next_present = 0;
  bool started = false;  // E has been put on the host's time line
  bool pointer_known = false;
  bool pointer_visible = false;
};

Clock clock_;

// E starts at the host's clock, whatever its origin.
void start(Host& h) {
  if (clock_.started) return;
  clock_.started = true;
  clock_.emulated = h.now_ns();
}

// Charges the pixels written since the last charge; true when there were any.
bool charge_pixels() {
  const uint64_t written = screen().pixels_written();
  // A screen powered on again counts from zero.
  const uint64_t drawn =
      written >= clock_.pixels_charged ? written - clock_.pixels_charged : written;
  clock_.pixels_charged = written;
  if (drawn == 0) return false;
  if (clock_.speed <= 0) return true;
  const double cost = static_cast<double>(drawn) * static_cast<double>(kRefreshNs) /
                          (static_cast<double>(kPixelsPerRefresh) * clock_.speed) +
                      clock_.pixel_debt_ns;
  // Far beyond any real run; keeps the conversion below defined.
  constexpr double kMaxCharge = 1e18;
  const double whole = std::floor(cost < kMaxCharge ? cost : kMaxCharge);
  clock_.pixel_debt_ns = cost - whole;
  clock_.emulated += static_cast<uint64_t>(whole);
  return true;
}

// The host's clock reaches E; a host that is behind never makes the machine
// burst, as E follows a host that ran ahead.
void catch_up(Host& h) {
  if (h.now_ns() < clock_.emulated) h.wait_until(clock_.emulated);
  const uint64_t now = h.now_ns();
  if (now > clock_.emulated) clock_.emulated = now;
}

// Shows the screen when it changed and the refresh it belongs to is due.
void present_if_due(Host& h) {
  Screen& s = screen();
  if (!s.any_dirty()) return;
  const uint64_t now = h.now_ns();
  if (now < clock_.next_present) return;
  h.present(s);
  s.clear_dirty();
  ++clock_.frames;
  clock_.next_present = (now / kRefreshNs + 1) * kRefreshNs;
}

void update_pointer(Host& h) {
  const bool visible = mouse_driver_pointer_visible();
  if (clock_.pointer_known && visible == clock_.pointer_visible) return;
  clock_.pointer_known = true;
  clock_.pointer_visible = visible;
  h.set_pointer_visible(visible);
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
  }
}

// At most one input event; true when one came. A signal switches the machine
// off before any event.
bool take_event(Host& h) {
  if (const int sig = caught_signal(); sig != 0) throw PowerOff{128 + sig};
  InputEvent e;
  if (!h.next_event(e)) return false;
  dispatch(e);
  return true;
}

}  // namespace

void timer_power_on() {
  clock_ = Clock{};
  clock_.pixels_charged = screen().pixels_written();
  clock_.speed = settings_from_environment().speed;
  if (Host* h = host()) start(*h);
}

void set_speed(double s) {
  clock_.speed = std::isfinite(s) && s > 0 ? s : 0;
}
double speed() {
  return clock_.speed;
}

void poll_point() {
  Host* h = host();
  if (h == nullptr) return;
  start(*h);
  const bool drew = charge_pixels();
  catch_up(*h);
  present_if_due(*h);
  const bool input = take_event(*h);
  update_pointer(*h);
  // Nothing changed: the host idles, the program never sleeps.
  if (!drew && !input) {
    h->idle_until(h->now_ns() + kIdleNs);
    catch_up(*h);
  }
}

void wait_ms(uint32_t ms) {
  Host* h = host();
  if (h == nullptr) return;
  start(*h);
  charge_pixels();
  catch_up(*h);
  const uint64_t end = clock_.emulated + static_cast<uint64_t>(ms) * kMsNs;
  // The delay passes in steps of at most a millisecond, so frames are shown and
  // input reaches the devices meanwhile.
  for (;;) {
    present_if_due(*h);
    take_event(*h);
    update_pointer(*h);
    const uint64_t now = h->now_ns();
    if (now >= end) break;
    h->wait_until(end - now > kMsNs ? now + kMsNs : end);
  }
  catch_up(*h);
}

uint64_t emulated_ns() {
  return clock_.emulated;
}
uint64_t frames_shown() {
  return clock_.frames;
}

}  // namespace platform
