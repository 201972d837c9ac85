#include "platform/machine/front_panel.h"

#include <algorithm>
#include <cmath>

#include "platform/machine/clock.h"
#include "platform/machine/power.h"

namespace platform {
namespace {

constexpr double kSlowest = 1.0 / 64;
constexpr double kFastest = 64;

}  // namespace

MachinePanel& front_panel() {
  static MachinePanel panel;
  return panel;
}

void MachinePanel::power_on(Host* host) {
  host_ = host;
  paused_ = false;
  power_off_status_ = -1;
}

// The clock stands still from the key on, and the tone is held silent.
void MachinePanel::toggle_pause() {
  if (host_ == nullptr) return;
  paused_ = !paused_;
  ++interruptions_;
  if (paused_) {
    clock_pause_begins(*host_);
  } else {
    clock_pause_ends(*host_);
  }
  speaker_hold(paused_);
  host_->show_panel({paused_, platform::speed(), false});
}

// Speed 0 (drawing costs nothing) stays as it is.
void MachinePanel::change_speed(int doublings) {
  if (host_ == nullptr || doublings == 0) return;
  const double s = platform::speed();
  if (s > 0)
    platform::set_speed(std::clamp(std::ldexp(s, doublings > 0 ? 1 : -1), kSlowest, kFastest));
  host_->show_panel({paused_, platform::speed(), true});
}

void MachinePanel::set_speed(double s) {
  platform::set_speed(s);
  if (host_ != nullptr) host_->show_panel({paused_, platform::speed(), true});
}

double MachinePanel::speed() const {
  return platform::speed();
}

uint64_t MachinePanel::machine_time(uint64_t host_ns) const {
  return clock_machine_time(host_ns);
}

void MachinePanel::power_off(int status) {
  if (power_off_status_ >= 0) return;
  power_off_status_ = status;
  ++interruptions_;
}

}  // namespace platform
