// The machine switched on and off: the host it runs on, the devices at their
// power-on state, its screen opened and closed for the graphics device, and
// the speaker.
#pragma once

#include <memory>
#include <string>

#include "platform/host.h"

namespace platform {

// Thrown from a poll when the machine is switched off (window closed, end of an
// input script, a signal); boot catches it and ends with status.
struct PowerOff {
  int status;
};

// The machine switched off at a poll. Built with exceptions, PowerOff unwinds
// the program to boot, which ends the run; built without them (the page, where
// the program's objects hold nothing to release and draw nothing when they
// go), the run ends here and the program leaves through exit with its status.
[[noreturn]] void switch_off(int status);
// The end of a run that reached status: the host's files completed (a run that
// would have ended with 0 ends with kFilesFailed if one could not be written)
// and the signals' handlers given back. The status the program ends with.
int end_run(int status);

// Every device to its power-on state, the clock at speed and charging drawing
// at pixels_per_refresh (ProgramFacts; 0: drawing takes no time), running on
// the host (none: a machine without a screen, whose graphics cannot start).
void power_on(std::unique_ptr<Host> host, double speed = 1, uint64_t pixels_per_refresh = 0);
// Completes the host's files and closes it; false when a file could not be
// written. The machine is then without a host.
bool power_down();
// The host of the machine, null before power_on: for the machine's own parts
// and for tests that look at a headless host.
Host* host();

// The host's screen, for the graphics device's start-up and shutdown.
bool open_screen(std::string& error);
void close_screen();

// The speaker's tone (0 silence), and the tone held silent while the machine
// is paused.
void speaker_tone(unsigned hz);
void speaker_hold(bool held);

}  // namespace platform
