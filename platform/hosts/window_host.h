// The host that shows the machine to a person: the desktop window in the
// native build, the page in the browser build, none in a build without either.
// Each build links the one definition that fits it.
#pragma once

#include <memory>
#include <string>

#include "platform/host.h"

namespace platform {

// The window host, its shots and recordings going into output_folder (empty:
// the current folder); null with the reason when this build has none.
std::unique_ptr<Host> make_window_host(const ProgramWords& words, const std::string& output_folder,
                                       std::string& why_not);

}  // namespace platform
