// The machine's poll: where the program's waiting calls (kbhit, getch, the
// mouse's reads, delay) let the machine run. A poll charges what was drawn,
// lets the host's clock catch up, shows the screen at most once per refresh,
// holds the machine while it is paused, switches it off on a signal or the
// panel's power button, and hands one input event (the user's, the script's
// or the panel's speed) to the devices.
#pragma once

#include <cstdint>

namespace platform {

struct Script;

void poll_point();
// A delay: the machine runs, polling in steps of at most a millisecond, until
// ms of its time have passed.
void wait_ms(uint32_t ms);

void poll_power_on();
// Plays script from this moment on (see play_script in input.h).
void poll_play(const Script& script, bool quit_at_last_line = true);
// The presents since power-on: the one count of frames shown.
uint64_t frames_shown();

}  // namespace platform
