#include "platform/machine/signals.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM};
volatile std::sig_atomic_t caught = 0;
struct sigaction previous[2];
bool installed = false;

void on_signal(int sig) {
  if (caught != 0) {  // asked twice: do not wait for the machine
    std::signal(sig, SIG_DFL);
    std::raise(sig);
    return;
  }
  caught = sig;
}

// After the machine has shut down: end as the signal would have.
void raise_caught_at_exit() {
  const int sig = caught;
  if (sig == 0) return;
  std::fflush(nullptr);
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

}  // namespace

void catch_signals() {
  if (installed) return;
  static const bool registered = std::atexit(raise_caught_at_exit) == 0;
  (void)registered;
  struct sigaction action {};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &action, &previous[i]);
  installed = true;
}

void release_signals() {
  if (!installed) return;
  for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &previous[i], nullptr);
  installed = false;
}

int caught_signal() {
  return caught;
}

}  // namespace platform
