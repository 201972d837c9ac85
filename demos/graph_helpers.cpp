// The main screen's framed panels and emblem, for docs/graph_helpers.png:
// SORGENTI_SCRIPT=docs/graph_helpers.script build/demos/graph_helpers
#include "app/fatti.h"
#include "app/parole.h"
#include "graph/graph.h"
#include "mouse/mouse.h"
#include "platform/api/graphics.h"
#include "platform/machine/boot.h"

namespace {

void panels() {
  grafica();
  grafica_palette();
  setfillstyle(FILL_SOLID, 1);  // the window's dark-grey client area behind them
  bar(0, 0, 639, 479);
  barra(140, 40, 460, 100);  // summary panel
  barra(470, 70, 620, 100);  // counter panel
  sigillo(639, 0);
  for (;;) mousespremuto();  // until the script ends
}

}  // namespace

int main() {
  return platform::boot(panels, parole, fatti);
}
