// Ctrl+C and SIGTERM while the window is open: the handler only notes the
// signal, the host turns it into a quit event at its next poll, the machine
// shuts down, and at exit the signal is raised again with its default action so
// that the parent sees the usual status. A second signal before that ends the
// program at once.
#pragma once

namespace platform::desktop {

void catch_signals();    // while the window is open
void release_signals();  // the previous handlers back
int caught_signal();     // the signal number, 0 for none

}  // namespace platform::desktop
