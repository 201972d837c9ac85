// Full screen on and off. Where a window manager runs, it is asked for full
// screen as usual. Without one (a kiosk, a classroom player, Xvfb) nobody
// answers that request, yet SDL takes the window to be display-sized at once:
// the picture was laid out for the display inside the unchanged window,
// shifted and clipped, and leaving full screen did not restore it. There the
// window itself is made borderless and moved over the whole display, and put
// back where it was afterwards.
#pragma once

#include <SDL.h>

namespace platform::desktop {

class FullScreen {
 public:
  bool on() const { return on_; }
  void toggle(SDL_Window* window);

 private:
  bool on_ = false;
  bool by_window_manager_ = false;  // how it was turned on
  SDL_Rect windowed_{0, 0, 0, 0};   // the window's place before
};

// A window manager that handles full-screen requests runs on the window's
// display: always true except on X11 without an EWMH window manager.
bool window_manager_runs(SDL_Window* window);

}  // namespace platform::desktop
