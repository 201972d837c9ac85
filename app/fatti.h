// The program's facts that the machine needs: where a demonstration of four
// values presses, and the pace the program's drawing was made for.
#pragma once

#include "platform/host.h"

extern const platform::ProgramFacts fatti;
