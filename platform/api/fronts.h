// The program's fronts, reported as it draws them, for the machine's
// observers: one call as an animation begins, one a frame. Neither costs
// emulated time nor polls.
#pragma once

#include <cstdint>

#include "platform/machine/observers.h"

namespace platform {

// An animation begins: its frames are counted from the next one drawn.
void fronts_begin();
// The frame just drawn: the source at (source_x, axis_y) and count fronts
// (DrawnFront: centre x and radius), the oldest first, all in the current
// viewport's pixels.
void fronts_drawn(int16_t source_x, int16_t axis_y, const DrawnFront* fronts, int16_t count);

}  // namespace platform
