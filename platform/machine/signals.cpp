#include "platform/machine/signals.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

// Signals that end the run at the next poll.
constexpr int kEnding[] = {SIGINT, SIGTERM, SIGHUP};
// Signals that would kill the program mid-write: a closed pipe on a standard
// stream and a file past the size limit are write failures instead.
constexpr int kIgnored[] = {SIGPIPE, SIGXFSZ};
constexpr size_t kEndingCount = sizeof kEnding / sizeof kEnding[0];
constexpr size_t kIgnoredCount = sizeof kIgnored / sizeof kIgnored[0];

volatile std::sig_atomic_t caught = 0;
struct sigaction previous[kEndingCount + kIgnoredCount];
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
  for (size_t i = 0; i < kEndingCount; ++i) {
    sigaction(kEnding[i], nullptr, &previous[i]);
    // One ignored by whoever started the program (a job in the background,
    // trap '' INT) stays ignored.
    if (previous[i].sa_handler != SIG_IGN) sigaction(kEnding[i], &action, nullptr);
  }
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for (size_t i = 0; i < kIgnoredCount; ++i) {
    sigaction(kIgnored[i], &ignore, &previous[kEndingCount + i]);
  }
  installed = true;
}

void release_signals() {
  if (!installed) return;
  for (size_t i = 0; i < kEndingCount; ++i) sigaction(kEnding[i], &previous[i], nullptr);
  for (size_t i = 0; i < kIgnoredCount; ++i) {
    sigaction(kIgnored[i], &previous[kEndingCount + i], nullptr);
  }
  installed = false;
}

int caught_signal() {
  return caught;
}

}  // namespace platform
