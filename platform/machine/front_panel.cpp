#include "platform/machine/front_panel.h"

#include <algorithm>
#include <cmath>

#include "platform/machine/clock.h"
#include "platform/machine/input.h"
#include "platform/machine/observers.h"
#include "platform/machine/power.h"
#include "platform/machine/signals.h"
#include "platform/machine/speed_range.h"

namespace platform {

MachinePanel& front_panel() {
  static MachinePanel panel;
  return panel;
}

void MachinePanel::power_on(Host* host) {
  host_ = host;
  paused_ = pause_asked_ = step_asked_ = false;
  doublings_asked_ = 0;
  observer_requests_.clear();
  power_off_status_ = -1;
}

void MachinePanel::toggle_pause() {
  pause_asked_ = !pause_asked_;
  step_asked_ = false;
  ++interruptions_;
}

void MachinePanel::step_frame() {
  if (!pause_asked_) return;
  step_asked_ = true;
  ++interruptions_;
}

void MachinePanel::pause() {
  if (pause_asked_) return;
  pause_asked_ = true;
  ++interruptions_;
}

bool MachinePanel::take_step() {
  const bool asked = step_asked_ && paused_;
  step_asked_ = false;
  return asked;
}

void MachinePanel::change_speed(int doublings) {
  if (doublings == 0) return;
  doublings_asked_ += doublings > 0 ? 1 : -1;
  ++interruptions_;
}

void MachinePanel::power_off(int status) {
  if (power_off_status_ >= 0) return;
  power_off_status_ = status;
  ++interruptions_;
}

// A point outside the drawing panel is no placement, and is not noted.
void MachinePanel::place_observer(int16_t x, int16_t y) {
  if (!inside_observer_area(x, y)) return;
  InputEvent e;
  e.type = InputEvent::Type::observer;
  e.x = x;
  e.y = y;
  observer_requests_.push_back(e);
  ++interruptions_;
}

void MachinePanel::remove_observers() {
  InputEvent e;
  e.type = InputEvent::Type::observers_off;
  observer_requests_.push_back(e);
  ++interruptions_;
}

const Observers& MachinePanel::observers() const {
  return platform::observers();
}

bool MachinePanel::take_observer_request(InputEvent& event) {
  if (observer_requests_.empty()) return false;
  event = observer_requests_.front();
  observer_requests_.pop_front();
  return true;
}

// The clock stands still from here on, and the tone is held silent.
bool MachinePanel::apply_pause() {
  if (pause_asked_ == paused_) return false;
  paused_ = pause_asked_;
  speaker_hold(paused_);
  if (host_ != nullptr) host_->show_panel({paused_, platform::speed(), false});
  return true;
}

// Speed 0 (drawing costs nothing) stays as it is; each step is held within
// the panel's range.
bool MachinePanel::take_speed_change(double& s) {
  const int asked = doublings_asked_;
  doublings_asked_ = 0;
  const double now = platform::speed();
  s = now;
  if (asked == 0) return false;
  for (int i = 0; s > 0 && i < std::abs(asked); ++i) {
    s = std::clamp(std::ldexp(s, asked > 0 ? 1 : -1), kSlowestSpeed, kFastestSpeed);
  }
  if (s != now) return true;
  // Already at the end of the range: said all the same.
  if (host_ != nullptr) host_->show_panel({paused_, now, true});
  return false;
}

void MachinePanel::set_speed(double s) {
  platform::set_speed(s);
  if (host_ != nullptr) host_->show_panel({paused_, platform::speed(), true});
}

uint32_t MachinePanel::interruptions() const {
  return interruptions_ + (caught_signal() != 0 ? 1u : 0u);
}

double MachinePanel::speed() const {
  return platform::speed();
}

uint64_t MachinePanel::machine_time() const {
  return emulated_ns();
}

std::string MachinePanel::recorded_script(uint64_t from_ns, const std::string& gif_name,
                                          const std::string& heading) const {
  return script_of_input(from_ns, emulated_ns(), gif_name, heading);
}

}  // namespace platform
