// The machine's clock and pacing. Every pixel written costs emulated time, and
// the machine's time follows the host's clock less the time it stood paused:
// catching up makes the host wait until the emulated time has come, and a host
// that ran ahead carries the emulated time with it, so the machine never bursts.
#pragma once

#include <cstdint>

namespace platform {

class Host;

// The refresh the machine presents at. The pixels drawn in one refresh at
// speed 1 are the program's (ProgramFacts::pixels_per_refresh), given at power-on.
constexpr uint64_t kRefreshNs = 16'666'667;

void clock_power_on(Host* host, double speed, uint64_t pixels_per_refresh);
void set_speed(double speed);  // 1 default, 2 twice as fast, 0 drawing costs nothing
double speed();
uint64_t emulated_ns();

// The host's time less the time the machine stood paused.
uint64_t clock_machine_time(uint64_t host_ns);
uint64_t machine_now(Host& host);
// The pause's bookkeeping: from begin to end the machine's time stands still.
void clock_pause_begins(Host& host);
void clock_pause_ends(Host& host);

// Charges the pixels written since the last charge; true when there were any.
bool charge_pixels();
// The host's clock reaches the emulated time; returns early when the front
// panel is interrupted (the caller holds the pause and tries again).
void catch_up(Host& host);
// Waits on the host's clock until the machine's time t, or until interrupted.
void wait_for(Host& host, uint64_t t);

}  // namespace platform
