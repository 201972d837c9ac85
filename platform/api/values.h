// The program's values, reported as it shows them, for the hosts' link to
// what is on the screen. The call costs no emulated time and does not poll.
#pragma once

namespace platform {

// The four values the program now holds: the source's speed and
// acceleration, the time between two emissions and the wave's speed.
void values_shown(float source_speed, float source_acceleration, float emission_time,
                  float wave_speed);

}  // namespace platform
