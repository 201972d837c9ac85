// Ctrl+C, SIGTERM and SIGHUP while the program runs, on any host, unless they
// were ignored when it started: the handler only notes the signal, the next
// poll switches the machine off with status 128 + signal, the machine shuts
// down (recordings completed, the device closed), and at exit the signal is
// raised again with its default action so that the parent sees the usual
// status. A second signal before that ends the program at once. A broken pipe
// and a file past the size limit are ignored, so that they fail the write
// instead of killing the program.
#pragma once

namespace platform {

void catch_signals();    // while the program runs
void release_signals();  // the previous handlers back
int caught_signal();     // the signal number, 0 for none

}  // namespace platform
