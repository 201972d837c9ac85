// X11's protocol errors that are no fault of the program's. SDL wakes a
// waiting event loop by sending an event to the window; a wake-up that reaches
// the server after the window was destroyed (at close, as the machine switches
// off) is refused with BadWindow, and Xlib's default handler would end the
// program with status 1 from inside SDL's shutdown. Those are ignored; every
// other error goes to the handler that was there before.
#pragma once

namespace platform::desktop {

// Once the video subsystem runs; does nothing on other displays than X11.
void ignore_stale_wakeups();

}  // namespace platform::desktop
