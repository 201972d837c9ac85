#include "platform/machine/program_state.h"

namespace platform {
namespace {

struct Kept {
  ProgramState state;
  uint32_t changes = 0;
};

Kept kept_;

}  // namespace

void program_state_power_on() {
  kept_ = Kept{};
}

void program_values_taken(const std::array<float, 4>& values) {
  kept_.state.values_shown = true;
  kept_.state.values = values;
  ++kept_.changes;
}

ProgramState program_values() {
  return kept_.state;
}

uint32_t program_values_changes() {
  return kept_.changes;
}

}  // namespace platform
