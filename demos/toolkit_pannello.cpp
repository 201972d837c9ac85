// A pop-up panel with two push buttons over a patterned background, for
// docs/toolkit_pannello.png:
// SORGENTI_SCRIPT=docs/toolkit_pannello.script build/demos/toolkit_pannello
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
  // Static, as the program's own controls: what they hold lasts the whole run.
  // Diagonal stripes of every colour, so that the panel's edges show.
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) putpixel(x, y, ((x + y) / 12) % 16);
  static sub_finestra pannello(170, 150, 470, 310, " Pannello");
  pannello.draw();
  static opzione primo(200, 240, 0, 0, "PRIMO");
  static opzione secondo(340, 240, 0, 0, "SECONDO");
  primo.draw(1);
  secondo.draw(0);
  while (true) kbhit();  // until the script ends
}

}  // namespace

int main() {
  return platform::boot(demo, parole, fatti);
}
