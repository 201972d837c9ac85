#include "platform/hosts/desktop/x11_errors.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <cstring>

namespace platform::desktop {
namespace {

XErrorHandler previous = nullptr;

int on_error(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return previous != nullptr ? previous(display, error) : 0;
}

}  // namespace

void ignore_stale_wakeups() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::strcmp(driver, "x11") != 0) return;
  const XErrorHandler before = XSetErrorHandler(on_error);
  if (before != on_error) previous = before;
}

}  // namespace platform::desktop
