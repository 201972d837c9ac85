#include "platform/machine/clock.h"

#include <cmath>

#include "platform/device/screen.h"
#include "platform/host.h"

namespace platform {
namespace {

struct Clock {
  uint64_t emulated = 0;        // E, on the machine's time line
  uint64_t pixels_charged = 0;  // screen().pixels_written() at the last charge
  double pixel_debt_ns = 0;     // fraction of a nanosecond not charged yet
  double speed = 1;
  uint64_t pixels_per_refresh = 0;  // 0: drawing takes no time
  bool paused = false;
  uint64_t pause_began = 0;  // host time
  uint64_t paused_ns = 0;    // host time spent paused, left out of the machine's
};

Clock clock_;

}  // namespace

void clock_power_on(Host* host, double s, uint64_t pixels_per_refresh) {
  clock_ = Clock{};
  clock_.pixels_per_refresh = pixels_per_refresh;
  clock_.pixels_charged = screen().pixels_written();
  set_speed(s);
  // E starts at the host's clock, whatever its origin.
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

uint64_t clock_machine_time(uint64_t host_ns) {
  return (clock_.paused ? clock_.pause_began : host_ns) - clock_.paused_ns;
}

uint64_t machine_now(Host& host) {
  return clock_machine_time(host.now_ns());
}

void clock_pause_begins(Host& host) {
  if (clock_.paused) return;
  clock_.paused = true;
  clock_.pause_began = host.now_ns();
}

void clock_pause_ends(Host& host) {
  if (!clock_.paused) return;
  clock_.paused = false;
  clock_.paused_ns += host.now_ns() - clock_.pause_began;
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

void wait_for(Host& host, uint64_t t) {
  if (clock_.paused || machine_now(host) >= t) return;
  host.wait_until(t + clock_.paused_ns);
}

void catch_up(Host& host) {
  wait_for(host, clock_.emulated);
  const uint64_t now = machine_now(host);
  if (now > clock_.emulated) clock_.emulated = now;
}

}  // namespace platform
