// The machine's clock and pacing. Every pixel written costs emulated time; every
// poll of the mouse or keyboard and every delay lets the host's clock catch up
// with the emulated one, shows the screen at most once per 60 Hz refresh, takes
// one input event from the host and, when nothing changed since the last poll,
// lets the host idle for about a millisecond.
#pragma once

#include <cstdint>

namespace platform {

// One viewport clear of the animation (593 × 333 pixels) takes one refresh at
// speed 1.
constexpr uint64_t kRefreshNs = 16'666'667;
constexpr uint64_t kPixelsPerRefresh = 593ull * 333ull;

void timer_power_on();
void set_speed(double speed);  // 1 default, 2 twice as fast, 0 drawing costs nothing
double speed();

void poll_point();
void wait_ms(uint32_t ms);

uint64_t emulated_ns();
uint64_t frames_shown();

}  // namespace platform
