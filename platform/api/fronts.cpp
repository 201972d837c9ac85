#include "platform/api/fronts.h"

#include "platform/device/graphics/operations.h"
#include "platform/device/word16.h"
#include "platform/machine/clock.h"

namespace platform {

void fronts_begin() {
  observers_animation_begins();
}

void fronts_drawn(int16_t source_x, int16_t axis_y, const DrawnFront* fronts, int16_t count) {
  const Viewport v = current_viewport();
  const ScreenPoint origin{to_signed_word(v.left), to_signed_word(v.top)};
  observers_frame(origin, source_x, axis_y, fronts, count, emulated_ns());
}

}  // namespace platform
