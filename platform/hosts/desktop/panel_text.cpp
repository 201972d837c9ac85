#include "platform/hosts/desktop/panel_text.h"

#include <cstdio>

namespace platform {

std::string speed_text(const ProgramWords& words, double speed) {
  if (speed <= 0) return words.fastest;
  char text[48];
  std::snprintf(text, sizeof text, "%s ×%g", words.speed, speed);
  return text;
}

}  // namespace platform
