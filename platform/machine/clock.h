// The machine's clock and pacing. The machine keeps its own time: every pixel
// written costs emulated time, and so do the program's waits and its idle
// polls; nothing else moves it. The host's clock only follows: the machine
// waits for it to reach the machine's time, and a host that comes back late
// moves the line between the two clocks instead of the machine's time (as a
// pause does). So the machine never bursts, and a run's times are the same on
// every host: what its input log notes, a replay meets again.
#pragma once

#include <cstdint>

namespace platform {

class Host;

// The refresh the machine presents at. The pixels drawn in one refresh at
// speed 1 are the program's (ProgramFacts::pixels_per_refresh), given at power-on.
constexpr uint64_t kRefreshNs = 16'666'667;
// An idle poll, and a step of a delay, last this long.
constexpr uint64_t kIdleNs = 1'000'000;

void clock_power_on(Host* host, double speed, uint64_t pixels_per_refresh);
void set_speed(double speed);  // 1 default, 2 twice as fast, 0 drawing costs nothing
double speed();
// The machine's time, in nanoseconds.
uint64_t emulated_ns();

// Charges the pixels written since the last charge; true when there were any.
bool charge_pixels();
// The host's clock reaches the machine's time; returns early when the front
// panel is interrupted (the caller holds the pause and tries again). A host
// that is late by then moves the line between the clocks.
void catch_up(Host& host);
// The machine's time moves on to t (not before its own time), and the host's
// clock reaches it as catch_up has it do.
void advance_to(Host& host, uint64_t t);
// An idle poll: the host waits for its input until the machine's time due
// (UINT64_MAX: only input matters). The machine's time then stands at the
// first whole idle step since the poll at which the host came back, at least
// one step on, and never past due's step: what polls one step apart, each
// finding nothing, would have reached. With no due, it stands at the last
// whole step the host passed instead, at least one step on.
void idle(Host& host, uint64_t due);
// The time the machine stood still (a pause) leaves the machine's time as it
// was: the line between the clocks moves by it.
void clock_resume(Host& host);

}  // namespace platform
