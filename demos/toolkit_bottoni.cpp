// The three main buttons, active above and inactive below, for
// docs/toolkit_bottoni.png:
// SORGENTI_SCRIPT=docs/toolkit_bottoni.script build/demos/toolkit_bottoni
#include "app/fatti.h"
#include "app/parole.h"
#include "graph/graph.h"
#include "platform/api/console.h"
#include "platform/api/graphics.h"
#include "platform/machine/boot.h"
#include "toolkit/fines.h"

namespace {

void demo() {
  grafica();
  grafica_palette();
  setfillstyle(FILL_SOLID, 1);  // the window's client area behind them
  bar(0, 0, 639, 479);
  const char* labels[] = {"NUOVA ONDA", "DISEGNA ONDA", "CAMBIA VALORI"};
  const int x[] = {20, 220, 420};
  for (int look = 1; look >= 0; --look)
    for (int i = 0; i < 3; ++i) {
      opzione o(x[i], look == 1 ? 40 : 80, 0, 0, labels[i]);
      o.draw(look);
      o.hide(0);  // the button stays on the screen; its saved image goes
    }
  while (true) kbhit();  // until the script ends
}

}  // namespace

int main() {
  return platform::boot(demo, parole, fatti);
}
