#include "platform/machine/power.h"

#include <cstdlib>

#include "platform/device/console.h"
#include "platform/device/graphics/operations.h"
#include "platform/device/keyboard.h"
#include "platform/device/mouse_driver.h"
#include "platform/machine/clock.h"
#include "platform/machine/front_panel.h"
#include "platform/machine/input.h"
#include "platform/machine/observers.h"
#include "platform/machine/poll.h"
#include "platform/machine/program_state.h"
#include "platform/machine/signals.h"

namespace platform {
namespace {

struct Machine {
  std::unique_ptr<Host> host;
  unsigned tone_hz = 0;
  bool tone_held = false;
};

Machine machine_;

}  // namespace

void power_on(std::unique_ptr<Host> h, double speed, uint64_t pixels_per_refresh) {
  machine_ = Machine{};
  machine_.host = std::move(h);
  graphics_power_on();
  console_power_on();
  keyboard_power_on();
  mouse_driver_power_on();
  clock_power_on(machine_.host.get(), speed, pixels_per_refresh);
  input_power_on(emulated_ns(), platform::speed(),
                 machine_.host != nullptr && machine_.host->records_input());
  observers_power_on();
  program_state_power_on();
  poll_power_on();
  front_panel().power_on(machine_.host.get());
  if (machine_.host) machine_.host->connect(front_panel());
}

// What closegraph would do, for a program that ends without it: the terminal
// back, the host closed and its files completed.
bool power_down() {
  console_detach();
  if (!machine_.host) return true;
  machine_.host->close();
  const bool written = !machine_.host->files_failed();
  machine_.host.reset();
  front_panel().power_on(nullptr);
  return written;
}

void switch_off(int status) {
#if defined(__cpp_exceptions)
  throw PowerOff{status};
#else
  std::exit(end_run(status));
#endif
}

int end_run(int status) {
  if (!power_down() && status == 0) status = kFilesFailed;
  release_signals();
  return status;
}

Host* host() {
  return machine_.host.get();
}

bool open_screen(std::string& error) {
  Host* h = host();
  if (h == nullptr) {
    error = "no host: the machine is not switched on";
    return false;
  }
  std::string reason;
  if (h->open(reason)) return true;
  error = std::string(h->name()) + " host: " + reason;
  return false;
}

void close_screen() {
  if (Host* h = host()) h->close();
}

void speaker_tone(unsigned hz) {
  machine_.tone_hz = hz;
  if (Host* h = host(); h != nullptr && !machine_.tone_held) h->tone(hz);
}

void speaker_hold(bool held) {
  if (held == machine_.tone_held) return;
  machine_.tone_held = held;
  if (Host* h = host()) h->tone(held ? 0 : machine_.tone_hz);
}

}  // namespace platform
