// The desktop window as the machine's host: an SDL2 window showing the screen
// scaled by whole factors, the system's mouse and keyboard, its own clock, an
// SDL audio square wave, and the host keys (full screen, screenshot, pause,
// speed). With a script, its events are replayed in real time beside the user's.
#pragma once

#include <memory>

#include "platform/host.h"

namespace platform {

struct Script;

std::unique_ptr<Host> make_desktop_host(const Script* script);

}  // namespace platform
