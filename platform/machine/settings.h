// The settings of a run, read once at boot from the SORGENTI_… environment
// variables.
#pragma once

#include <string>
#include <vector>

#include "platform/host.h"

namespace platform {

struct Settings {
  std::string host;    // SORGENTI_HOST: "desktop" or "headless" (default: headless if scripted)
  std::string script;  // SORGENTI_SCRIPT: input script file
  std::string lesson;  // SORGENTI_LESSON: a lesson compiled in, by name
  std::string values;  // SORGENTI_VALUES: "V;A;T;O", entered and set running
  double speed = 1;    // SORGENTI_SPEED
  bool whole_scales = false;  // SORGENTI_SCALE=whole
  std::string output;  // SORGENTI_OUTPUT: the folder of shots, recordings and a script's files
  std::vector<ScreenPoint> observers;  // SORGENTI_OBSERVER: "X,Y" or "X,Y;X,Y", placed at the start
  std::string error;  // a setting that cannot be used, in one line; empty when all are good
};

Settings settings_from_environment();

// The speed SORGENTI_SPEED=text sets (the page's ?speed= too): false with the
// setting's line in error when it is no speed of the machine's range.
bool speed_setting(const std::string& text, double& speed, std::string& error);
// The observers SORGENTI_OBSERVER=text places (the page's ?osservatore= too):
// false with the setting's line in error when they are not one or two points
// of the drawing panel.
bool observer_setting(const std::string& text, std::vector<ScreenPoint>& points,
                      std::string& error);

}  // namespace platform
