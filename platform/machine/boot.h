// The composition root: the settings read once, the script loaded, the host
// chosen and made, the machine switched on, the program run and the machine
// switched off.
#pragma once

#include "platform/host.h"

namespace platform {

// Runs the program on the machine that the environment describes: a malformed
// setting or script ends with status 2 before the program starts; a switch-off
// ends with its status; a program that returns ends with 0; files that could
// not be written end a run that would have ended with 0 with kFilesFailed.
int boot(void (*program)(), const ProgramWords& words);

}  // namespace platform
