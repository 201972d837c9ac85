#include "platform/api/text_mode.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>

void wait_for_terminal_key() {
  if (isatty(STDIN_FILENO) == 0) return;
  termios saved{};
  const bool raw = tcgetattr(STDIN_FILENO, &saved) == 0;
  if (raw) {
    termios keyed = saved;
    keyed.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    keyed.c_cc[VMIN] = 1;
    keyed.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &keyed);
  }
  std::getchar();
  if (raw) tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}
