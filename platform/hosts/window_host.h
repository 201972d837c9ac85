// The host that shows the machine to a person: the desktop window in the
// native build, the page in the browser build, none in a build without either.
// Each build links the one definition that fits it.
#pragma once

#include <memory>
#include <string>

#include "platform/host.h"

namespace platform {

// What the settings ask of the window.
struct WindowOptions {
  std::string output_folder;  // shots and recordings; empty: the current folder
  bool whole_scales = false;  // the window at whole scales only (SORGENTI_SCALE=whole)
};

// The window host; null with the reason when this build has none.
std::unique_ptr<Host> make_window_host(const ProgramWords& words, const WindowOptions& options,
                                       std::string& why_not);

}  // namespace platform
