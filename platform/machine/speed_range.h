// The speeds the machine runs at, wherever one is set (SORGENTI_SPEED, the
// page's ?speed=, a script's `speed` line, the front panel's F7 and F8): the
// panel's range, and 0, drawing costs nothing. Slower than the panel's slowest,
// one refresh's drawing would hold the screen for seconds.
#pragma once

namespace platform {

constexpr double kSlowestSpeed = 1.0 / 64;
constexpr double kFastestSpeed = 64;

constexpr bool speed_in_range(double speed) {
  return speed == 0 || (speed >= kSlowestSpeed && speed <= kFastestSpeed);
}

}  // namespace platform
