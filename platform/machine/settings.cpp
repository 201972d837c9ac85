#include "platform/machine/settings.h"

#include <sys/stat.h>

#include <cstdlib>

#include "platform/machine/decimal.h"

namespace platform {
namespace {

// A setting's number: blanks around it are the shell's, not the number's.
constexpr DecimalForm kSettingNumber{/*minus=*/false, /*comma=*/false, /*blanks_around=*/true};

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

Settings settings_from_environment() {
  Settings s;
  s.script = environment("SORGENTI_SCRIPT");
  s.lesson = environment("SORGENTI_LESSON");
  s.values = environment("SORGENTI_VALUES");
  s.host = environment("SORGENTI_HOST");
  if (s.host.empty()) {
    s.host = s.script.empty() ? "desktop" : "headless";
  } else if (s.host != "desktop" && s.host != "headless") {
    s.error = "SORGENTI_HOST: no host called \"" + s.host + "\" (desktop or headless)";
    s.host = s.script.empty() ? "desktop" : "headless";
  }
  const std::string speed = environment("SORGENTI_SPEED");
  if (!speed.empty()) {
    if (const std::optional<double> value = decimal_value(speed, kSettingNumber)) {
      s.speed = *value;
    } else if (s.error.empty()) {
      s.error = "SORGENTI_SPEED: \"" + speed + "\" is not a speed (a number, 0 or more)";
    }
  }
  const int demonstrations = !s.script.empty() + !s.lesson.empty() + !s.values.empty();
  if (demonstrations > 1 && s.error.empty()) {
    s.error = "SORGENTI_SCRIPT, SORGENTI_LESSON, SORGENTI_VALUES: one at a time";
  }
  const std::string scale = environment("SORGENTI_SCALE");
  s.whole_scales = scale == "whole";
  if (!scale.empty() && !s.whole_scales && s.error.empty()) {
    s.error = "SORGENTI_SCALE: \"" + scale + "\" is no scale (whole, or unset)";
  }
  s.output = environment("SORGENTI_OUTPUT");
  struct stat folder {};
  if (!s.output.empty() && (stat(s.output.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) &&
      s.error.empty()) {
    s.error = "SORGENTI_OUTPUT: \"" + s.output + "\" is not a folder";
  }
  return s;
}

}  // namespace platform
