// A pull-down menu with its second entry highlighted, for docs/toolkit_menu.png:
// SORGENTI_SCRIPT=docs/toolkit_menu.script build/demos/toolkit_menu
#include "app/fatti.h"
#include "app/parole.h"
#include "graph/graph.h"
#include "mouse/mouse.h"
#include "platform/api/graphics.h"
#include "platform/machine/boot.h"
#include "toolkit/fines.h"

namespace {

void demo() {
  grafica();
  grafica_palette();
  setfillstyle(FILL_SOLID, 1);
  bar(0, 0, 639, 479);
  menu m(100, 50, 300, 0, "SORGENTE", 16);
  m.input("Ferma");
  m.input("Velocita' costante");
  m.input("Accelerata");
  setcolor(4);
  m.draw();
  mousereset();
  mostramouse();
  while (true) m.choice();  // the script moves the highlight; runs until it ends
}

}  // namespace

int main() {
  return platform::boot(demo, parole, fatti);
}
