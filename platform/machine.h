// The machine as a whole: power-on, the host it runs on, and switching off.
#pragma once

#include <memory>
#include <string>

#include "platform/host.h"

namespace platform {

// Thrown from a poll when the machine is switched off (window closed, end of an
// input script, a signal); the entry routine catches it and ends with status.
struct PowerOff {
  int status;
};

// Every device to its power-on state, running on the given host.
void power_on(std::unique_ptr<Host> host);
Host* host();  // the host of the machine, null before power_on

// The settings of a run, from the SORGENTI_… environment variables.
struct Settings {
  std::string host;    // SORGENTI_HOST: "desktop" or "headless" (default: headless if scripted)
  std::string script;  // SORGENTI_SCRIPT: input script file
  double speed = 1;    // SORGENTI_SPEED
  std::string error;   // a setting that cannot be used, in one line; empty when all are good
};
Settings settings_from_environment();

// Runs the program on the machine that the environment describes: a malformed
// script ends with status 2 before the program starts; a switch-off ends with
// its status; a program that returns ends with 0.
int boot(void (*program)());

}  // namespace platform
