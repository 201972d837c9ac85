// The machine's front panel: pause, a step of one frame while paused, speed
// (halved and doubled between 1/64 and 64; speed 0 stays 0) and the power
// button, worked by any host's keys or buttons. A host's call is a request: it
// ends the host's wait, and the poll carries it out (apply_pause, take_step,
// take_speed_change) and shows it on the host.
#pragma once

#include <deque>
#include <string>

#include "platform/host.h"

namespace platform {

class MachinePanel final : public FrontPanel {
 public:
  void power_on(Host* host);

  void toggle_pause() override;
  void step_frame() override;
  void change_speed(int doublings) override;
  void power_off(int status) override;
  void place_observer(int16_t x, int16_t y) override;
  void remove_observers() override;
  const Observers& observers() const override;
  bool paused() const override { return paused_; }
  double speed() const override;
  uint64_t machine_time() const override;
  // A caught signal counts as one: whatever the host waits for, the run ends
  // at the next poll.
  uint32_t interruptions() const override;
  std::string recorded_script(uint64_t from_ns, const std::string& gif_name,
                              const std::string& heading) const override;

  // The poll's side. A script's pause: asked as the panel's is; nothing when
  // it already is.
  void pause();
  // The pause asked for, carried out: true when it changed.
  bool apply_pause();
  // A step of one frame was asked for while paused: true once for it.
  bool take_step();
  // The speed asked for since the last poll: true with the new speed when it
  // differs from the machine's.
  bool take_speed_change(double& speed);
  // The observers' placements and removals asked for, one a poll, in order.
  bool take_observer_request(InputEvent& event);
  // A speed set from now on (the panel's, or a script's), shown on the host.
  void set_speed(double speed);
  // The power button was pressed: the status to end with, or −1.
  int power_off_status() const { return power_off_status_; }

 private:
  Host* host_ = nullptr;
  bool paused_ = false;
  bool pause_asked_ = false;
  bool step_asked_ = false;
  int doublings_asked_ = 0;
  std::deque<InputEvent> observer_requests_;
  uint32_t interruptions_ = 0;
  int power_off_status_ = -1;
};

MachinePanel& front_panel();

}  // namespace platform
