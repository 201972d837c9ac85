#include "platform/hosts/shared/held_files.h"

#include <utility>

namespace platform {
namespace {

struct HeldFile {
  std::string name;
  std::string text;
  bool held = false;
};

HeldFile& the_held_file() {
  static HeldFile held;
  return held;
}

}  // namespace

void hold_file(const std::string& name, std::string text) {
  the_held_file() = HeldFile{name, std::move(text), true};
}

const std::string* held_file(const std::string& name) {
  const HeldFile& held = the_held_file();
  return held.held && held.name == name ? &held.text : nullptr;
}

}  // namespace platform
