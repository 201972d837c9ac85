// The front panel in the program's words, for a title or a status line.
#pragma once

#include <string>

#include "platform/host.h"

namespace platform {

// "velocità ×2", or the words for speed 0.
std::string speed_text(const ProgramWords& words, double speed);

}  // namespace platform
