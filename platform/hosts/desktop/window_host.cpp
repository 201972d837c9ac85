// The native build's window host: the desktop window.
#include "platform/hosts/window_host.h"

#include "platform/hosts/desktop/desktop_host.h"

namespace platform {

std::unique_ptr<Host> make_window_host(const ProgramWords& words, const WindowOptions& options,
                                       std::string&) {
  return std::make_unique<desktop::DesktopHost>(words, options);
}

}  // namespace platform
