// Graphics start-up and its one fatal error.
#include <cstdio>
#include <cstdlib>

#include "graph/graph.h"
#include "platform/api/graphics.h"
#include "platform/api/text_mode.h"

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
  wait_for_terminal_key();
  std::exit(1);
}
