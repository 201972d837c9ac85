// What the program holds, as it last showed it (api/values.h): the machine
// keeps it for the hosts, which the poll tells whenever it changes.
#pragma once

#include <array>
#include <cstdint>

#include "platform/host.h"

namespace platform {

void program_state_power_on();
// The program showed its four values; costs no emulated time.
void program_values_taken(const std::array<float, 4>& values);
// The values as last shown (script_playing is the poll's to fill in).
ProgramState program_values();
// Grows at every program_values_taken.
uint32_t program_values_changes();

}  // namespace platform
