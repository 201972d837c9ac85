// The main window with the exit confirmation open over its buttons, for
// docs/toolkit_finestra.png:
// SORGENTI_SCRIPT=docs/toolkit_finestra.script build/demos/toolkit_finestra
#include "app/fatti.h"
#include "app/parole.h"
#include "graph/graph.h"
#include "mouse/mouse.h"
#include "platform/machine/boot.h"
#include "toolkit/fines.h"

namespace {

void demo() {
  grafica();
  grafica_palette();
  static finestra f(0, 0, 639, 479, "SORGENTI E FRONTI");
  f.draw();
  static opzione nuova(20, 40, 0, 0, "NUOVA ONDA");
  static opzione disegna(20, 80, 0, 0, "DISEGNA ONDA");
  static opzione cambia(470, 40, 0, 0, "CAMBIA VALORI");
  nuova.draw(1);
  disegna.draw(0);
  cambia.draw(0);
  mousereset();
  mostramouse();
  while (f.get_exit(0) == 0) {  // the dialog waits until the script ends
  }
}

}  // namespace

int main() {
  return platform::boot(demo, parole, fatti);
}
