// The settings from any environment: the input gives each SORGENTI_ variable a
// value (NUL-separated, in the order of kNames; a missing one is unset). The
// reading never fails but with one line, and what it accepts is sane.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/machine/settings.h"

namespace {

constexpr const char* kNames[] = {"SORGENTI_HOST",   "SORGENTI_SCRIPT", "SORGENTI_LESSON",
                                  "SORGENTI_VALUES", "SORGENTI_SPEED",  "SORGENTI_SCALE",
                                  "SORGENTI_OUTPUT"};

[[noreturn]] void fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "settings_fuzz: %s: %s\n", what, detail.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  for (const char* name : kNames) {
    if (start > input.size()) {
      unsetenv(name);
      continue;
    }
    const size_t end = std::min(input.find('\0', start), input.size());
    setenv(name, input.substr(start, end - start).c_str(), 1);
    start = end + 1;
  }
  const platform::Settings s = platform::settings_from_environment();
  if (!s.error.empty()) {
    if (s.error.find('\n') != std::string::npos) fail("an error of more than one line", s.error);
    return 0;
  }
  if (!std::isfinite(s.speed) || s.speed < 0) fail("a speed accepted", std::to_string(s.speed));
  if (s.host != "headless" && s.host != "desktop" && !s.host.empty()) fail("a host", s.host);
  return 0;
}
