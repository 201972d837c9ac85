// The browser page as the machine's host: the canvas, the page's mouse and
// keyboard events, its clock, Web Audio for the tone. Built only for the browser.
#pragma once

#include <memory>

#include "platform/host.h"

namespace platform {

std::unique_ptr<Host> make_web_host();

}  // namespace platform
