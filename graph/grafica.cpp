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
  std::fflush(stdout);
  // No window: the one line on what to do instead, between the two of the prompt
  // on a terminal, apart from them in a log.
  if (errorcode == GRAPHICS_NO_HOST) {
    std::fputs(
        "sorgenti-e-fronti: no window can open here; without a display run "
        "SORGENTI_HOST=headless SORGENTI_SCRIPT=FILE sorgenti-e-fronti, or `./run web` in the "
        "source folder, or open build-web/sorgenti-e-fronti.html in a browser\n",
        stderr);
  }
  std::printf("Press any key to halt:");
  std::fflush(stdout);
  wait_for_key();
  std::exit(1);
}
