// The machine's front panel: pause, speed (halved and doubled between 1/64 and
// 64; speed 0 stays 0) and the power button, worked by any host's keys or
// buttons. A change shows on the host at once and takes effect at the next poll.
#pragma once

#include "platform/host.h"

namespace platform {

class MachinePanel final : public FrontPanel {
 public:
  void power_on(Host* host);

  void toggle_pause() override;
  void change_speed(int doublings) override;
  void power_off(int status) override;
  // A script's speed line: the speed as it was seen when it was recorded.
  void set_speed(double speed);
  bool paused() const override { return paused_; }
  double speed() const override;
  uint64_t machine_time(uint64_t host_ns) const override;
  uint32_t interruptions() const override { return interruptions_; }

  // The power button was pressed: the status to end with, or −1.
  int power_off_status() const { return power_off_status_; }

 private:
  Host* host_ = nullptr;
  bool paused_ = false;
  uint32_t interruptions_ = 0;
  int power_off_status_ = -1;
};

MachinePanel& front_panel();

}  // namespace platform
