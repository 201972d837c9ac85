// The lessons and values played by name, from any text: a name that is no
// lesson and values that are not four numbers are refused with one line; what
// is accepted is a script of a user's input only, which hands over.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/machine/scripts/demonstrations.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "demonstrations_fuzz: %s: %s\n", what, detail.c_str());
  std::abort();
}

void check(bool accepted, const platform::Script& script, const std::string& error) {
  if (!accepted) {
    if (error.empty() || error.find('\n') != std::string::npos) fail("a refusal", error);
    return;
  }
  if (!script.hands_over) fail("a demonstration that does not hand over", script.file_name);
  for (const platform::ScriptCommand& c : script.commands) {
    using Kind = platform::ScriptCommand::Kind;
    // A pause only holds the screen as it is, for the teacher to resume.
    if (c.kind != Kind::wait && c.kind != Kind::frames && c.kind != Kind::input &&
        c.kind != Kind::at && c.kind != Kind::pause) {
      fail("a demonstration that does more than show", std::to_string(c.line));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  platform::Script script;
  std::string error;
  check(platform::values_script(text, {60, 50}, {70, 90}, script, error), script, error);
  script = platform::Script{};
  error.clear();
  check(platform::lesson_script(text, script, error), script, error);
  return 0;
}
