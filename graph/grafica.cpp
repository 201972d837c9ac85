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
  std::printf("Press any key to halt:");
  std::fflush(stdout);
  wait_for_terminal_key();
  std::exit(1);
}
