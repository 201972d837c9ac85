// A native build without the desktop window: only the headless host runs.
#include "platform/hosts/window_host.h"

namespace platform {

std::unique_ptr<Host> make_window_host(const ProgramWords&, const WindowOptions&,
                                       std::string& why_not) {
  why_not = "this build has no desktop window; run it with SORGENTI_HOST=headless";
  return nullptr;
}

}  // namespace platform
