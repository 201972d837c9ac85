// Silences file descriptor 2 for a scope. Display and sound libraries probed by
// SDL may write their own complaints there (no session bus, no sound card); the
// host reports what matters in one line of its own.
#pragma once

namespace platform::desktop {

class QuietStderr {
 public:
  QuietStderr();
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace platform::desktop
