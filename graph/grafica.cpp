// Graphics start-up and its one fatal error.
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "graph/graph.h"
#include "platform/graphics.h"

namespace {

// One key from the terminal, unechoed and without waiting for Enter. A standard
// input that is closed or not a terminal has no one to press a key: that counts
// as the key, so the program never hangs.
void wait_for_key() {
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

}  // namespace

void grafica() {
  int gdriver = GRAPHICS_DETECT;
  int gmode = 0;
  initgraph(&gdriver, &gmode, "");
  const int errorcode = graphresult();
  if (errorcode == GRAPHICS_OK) return;
  std::printf("Graphics error: %s\n", grapherrormsg(errorcode));
  std::printf("Press any key to halt:");
  std::fflush(stdout);
  wait_for_key();
  std::exit(1);
}
