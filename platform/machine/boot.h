// The composition root: the settings read once, the script loaded, the host
// chosen and made, the machine switched on, the program run and the machine
// switched off.
#pragma once

#include <string_view>
#include <vector>

#include "platform/host.h"

namespace platform {

// A lesson compiled into the machine.
struct Lesson {
  std::string_view name;     // what SORGENTI_LESSON takes: the file's name
  std::string_view italian;  // the name it takes too, and a link's
  std::string_view title;    // how a list of lessons calls it
};

// The lessons compiled in, in their teaching order (docs/lessons/*.script).
std::vector<Lesson> lessons();

// Runs the program on the machine that the environment describes: a malformed
// setting or script ends with status 2 before the program starts; a switch-off
// ends with its status; a program that returns ends with 0; files that could
// not be written end a run that would have ended with 0 with kFilesFailed.
int boot(void (*program)(), const ProgramWords& words, const ProgramFacts& facts);

}  // namespace platform
