// The program's standard output: at the console's cursor while it is attached,
// on the process's standard output otherwise, the same bytes either way.
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/api/console.h"
#include "platform/device/console.h"
#include "platform/device/console_numbers.h"

ConsoleOutput cout;

namespace {

void put(std::string_view utf8) {
  if (platform::console_attached()) {
    platform::console_write(utf8);
  } else {
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  }
}

}  // namespace

ConsoleOutput& ConsoleOutput::operator<<(const char* utf8) {
  put(utf8);
  return *this;
}

ConsoleOutput& ConsoleOutput::operator<<(float value) {
  put(platform::console_float_text(static_cast<double>(value)));
  return *this;
}

ConsoleOutput& ConsoleOutput::operator<<(int value) {
  char text[16];
  const int n = std::snprintf(text, sizeof text, "%d", value);
  put(std::string_view(text, static_cast<size_t>(n)));
  return *this;
}
