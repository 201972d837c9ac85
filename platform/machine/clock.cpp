#include "platform/machine/clock.h"

#include <algorithm>
#include <cmath>

#include "platform/device/screen.h"
#include "platform/host.h"

namespace platform {
namespace {

struct Clock {
  uint64_t emulated = 0;        // the machine's time
  uint64_t host_offset = 0;     // the host's clock less the machine's time, at the most
  uint64_t pixels_charged = 0;  // screen().pixels_written() at the last charge
  double pixel_debt_ns = 0;     // fraction of a nanosecond not charged yet
  double speed = 1;
  uint64_t pixels_per_refresh = 0;  // 0: drawing takes no time
};

Clock clock_;

// The moment of the host's clock at which the machine's time is t.
uint64_t host_time_of(uint64_t t) {
  return t > UINT64_MAX - clock_.host_offset ? UINT64_MAX : t + clock_.host_offset;
}

// Where the host's clock stands on the machine's time line; never before its start.
uint64_t host_reached(Host& host) {
  const uint64_t now = host.now_ns();
  return now > clock_.host_offset ? now - clock_.host_offset : 0;
}

// Lateness up to a refresh is a host's timer waking late (a browser's by a
// millisecond or more at every wait): the deadlines stay where they were, so
// the next wait is that much shorter and the pictures keep the machine's pace.
constexpr uint64_t kLatenessMadeUpNs = kRefreshNs;

// The host came back later than that: the line between the clocks moves, so
// that the lateness delays what follows, never the machine, and no burst of
// pictures makes it up.
void take_up_lateness(Host& host) {
  const uint64_t now = host.now_ns();
  const uint64_t due = host_time_of(clock_.emulated);
  if (now > due && now - due > kLatenessMadeUpNs) clock_.host_offset = now - clock_.emulated;
}

}  // namespace

void clock_power_on(Host* host, double s, uint64_t pixels_per_refresh) {
  clock_ = Clock{};
  clock_.pixels_per_refresh = pixels_per_refresh;
  clock_.pixels_charged = screen().pixels_written();
  set_speed(s);
  // The machine's time starts at the host's clock, whatever its origin.
  if (host != nullptr) clock_.emulated = host->now_ns();
}

void set_speed(double s) {
  clock_.speed = std::isfinite(s) && s > 0 ? s : 0;
}
double speed() {
  return clock_.speed;
}
uint64_t emulated_ns() {
  return clock_.emulated;
}

bool charge_pixels() {
  const uint64_t written = screen().pixels_written();
  // A screen powered on again counts from zero.
  const uint64_t drawn =
      written >= clock_.pixels_charged ? written - clock_.pixels_charged : written;
  clock_.pixels_charged = written;
  if (drawn == 0) return false;
  if (clock_.speed <= 0 || clock_.pixels_per_refresh == 0) return true;
  const double cost = static_cast<double>(drawn) * static_cast<double>(kRefreshNs) /
                          (static_cast<double>(clock_.pixels_per_refresh) * clock_.speed) +
                      clock_.pixel_debt_ns;
  // Far beyond any real run; keeps the conversion below defined.
  constexpr double kMaxCharge = 1e18;
  const double whole = std::floor(cost < kMaxCharge ? cost : kMaxCharge);
  clock_.pixel_debt_ns = cost - whole;
  clock_.emulated += static_cast<uint64_t>(whole);
  return true;
}

void catch_up(Host& host) {
  const uint64_t due = host_time_of(clock_.emulated);
  if (host.now_ns() < due) host.wait_until(due);
  take_up_lateness(host);
}

void advance_to(Host& host, uint64_t t) {
  clock_.emulated = std::max(clock_.emulated, t);
  catch_up(host);
}

void idle(Host& host, uint64_t due) {
  const uint64_t start = clock_.emulated;
  const uint64_t first = start + kIdleNs;
  // The first whole step at or after t, counted from the start.
  const auto step_at = [start, first](uint64_t t) {
    if (t <= first) return first;
    const uint64_t steps = (t - start + kIdleNs - 1) / kIdleNs;
    return steps > (UINT64_MAX - start) / kIdleNs ? UINT64_MAX : start + steps * kIdleNs;
  };
  if (due == UINT64_MAX) {
    // Only input matters, and the host came back at a moment of its own, on
    // no step of the machine's: the machine stands at the last step the host
    // passed, and the fraction beyond it moves the line between the clocks, so
    // that the next poll need not wait it out (a second wake-up every idle).
    host.idle_until(UINT64_MAX);
    const uint64_t reached = host_reached(host);
    clock_.emulated = reached <= first ? first : start + (reached - start) / kIdleNs * kIdleNs;
    take_up_lateness(host);
    return;
  }
  const uint64_t last = step_at(due);
  host.idle_until(host_time_of(last));
  clock_.emulated = std::min(step_at(host_reached(host)), last);
  take_up_lateness(host);
}

void clock_resume(Host& host) {
  take_up_lateness(host);
}

}  // namespace platform
