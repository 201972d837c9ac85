#include "platform/hosts/shared/held_files.h"

#include <utility>

namespace platform {
namespace {

struct HeldFile {
  std::string name;
  std::shared_ptr<const std::string> text;
};

HeldFile& the_held_file() {
  static HeldFile held;
  return held;
}

}  // namespace

void hold_file(const std::string& name, std::string text) {
  the_held_file() = HeldFile{name, std::make_shared<const std::string>(std::move(text))};
}

std::shared_ptr<const std::string> held_file(const std::string& name) {
  const HeldFile& held = the_held_file();
  return held.text && held.name == name ? held.text : nullptr;
}

}  // namespace platform
