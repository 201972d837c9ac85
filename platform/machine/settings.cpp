#include "platform/machine/settings.h"

#include <sys/stat.h>

#include <cstdlib>

#include "platform/machine/decimal.h"
#include "platform/machine/observers.h"
#include "platform/machine/scripts/script_reading.h"
#include "platform/machine/speed_range.h"

namespace platform {
namespace {

// A setting's number: blanks around it are the shell's, not the number's.
constexpr DecimalForm kSettingNumber{/*minus=*/false, /*comma=*/false, /*blanks_around=*/true};

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// A setting's value as its line shows it: no byte of it reaches the terminal
// as a control.
std::string quoted(const std::string& value) {
  return "\"" + shown(value) + "\"";
}

}  // namespace

bool speed_setting(const std::string& text, double& speed, std::string& error) {
  const std::optional<double> value = decimal_value(text, kSettingNumber);
  if (value && speed_in_range(*value)) {
    speed = *value;
    return true;
  }
  error = "SORGENTI_SPEED: " + quoted(text) + " is not a speed (0.015625 to 64, or 0 fastest)";
  return false;
}

bool observer_setting(const std::string& text, std::vector<ScreenPoint>& points,
                      std::string& error) {
  if (observer_points(text, points)) return true;
  error = "SORGENTI_OBSERVER: " + quoted(text) + " is not one or two points X,Y;X,Y inside " +
          observer_area_words();
  return false;
}

Settings settings_from_environment() {
  Settings s;
  s.script = environment("SORGENTI_SCRIPT");
  s.lesson = environment("SORGENTI_LESSON");
  s.values = environment("SORGENTI_VALUES");
  s.host = environment("SORGENTI_HOST");
  if (s.host.empty()) {
    s.host = s.script.empty() ? "desktop" : "headless";
  } else if (s.host != "desktop" && s.host != "headless") {
    s.error = "SORGENTI_HOST: no host called " + quoted(s.host) + " (desktop or headless)";
    s.host = s.script.empty() ? "desktop" : "headless";
  }
  const std::string speed = environment("SORGENTI_SPEED");
  std::string speed_error;
  if (!speed.empty() && !speed_setting(speed, s.speed, speed_error) && s.error.empty()) {
    s.error = speed_error;
  }
  const int demonstrations = !s.script.empty() + !s.lesson.empty() + !s.values.empty();
  if (demonstrations > 1 && s.error.empty()) {
    s.error = "SORGENTI_SCRIPT, SORGENTI_LESSON, SORGENTI_VALUES: one at a time";
  }
  const std::string scale = environment("SORGENTI_SCALE");
  s.whole_scales = scale == "whole";
  if (!scale.empty() && !s.whole_scales && s.error.empty()) {
    s.error = "SORGENTI_SCALE: " + quoted(scale) + " is no scale (whole, or unset)";
  }
  s.output = environment("SORGENTI_OUTPUT");
  struct stat folder {};
  if (!s.output.empty() && (stat(s.output.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) &&
      s.error.empty()) {
    s.error = "SORGENTI_OUTPUT: " + quoted(s.output) + " is not a folder";
  }
  const std::string observer = environment("SORGENTI_OBSERVER");
  std::string observer_error;
  if (!observer.empty() && !observer_setting(observer, s.observers, observer_error) &&
      s.error.empty()) {
    s.error = observer_error;
  }
  return s;
}

}  // namespace platform
