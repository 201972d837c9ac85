#include "platform/api/values.h"

#include "platform/machine/program_state.h"

namespace platform {

void values_shown(float source_speed, float source_acceleration, float emission_time,
                  float wave_speed) {
  program_values_taken({source_speed, source_acceleration, emission_time, wave_speed});
}

}  // namespace platform
