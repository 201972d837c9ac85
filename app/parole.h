// The program's own words, as the machine's hosts show them: the title, the
// name of the files a user asks for, and the front panel's labels.
#pragma once

#include "platform/host.h"

extern const platform::ProgramWords parole;
