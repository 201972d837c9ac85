#include "app/programma.h"

#include <cstdint>

#include "app/animazione.h"
#include "app/bottoni.h"
#include "app/parametri.h"
#include "app/parole.h"
#include "graph/graph.h"
#include "mouse/mouse.h"
#include "platform/api/graphics.h"
#include "toolkit/fines.h"
#include "toolkit/finestra.h"

void programma() {
  grafica();
  grafica_palette();
  finestra f(0, 0, 639, 479, "Finestra");
  f.titolo = parole.title;
  f.draw();
  sigillo(639, 0);
  op_new.draw(1);
  op_draw.draw(0);
  op_change.draw(0);
  barra(470, 70, 620, 100);  // counter panel
  barra(140, 40, 460, 100);  // summary panel
  mousereset();
  mostramouse();
  int16_t uscita = 0;

  // Every pass that finds the left button down tries all four targets in turn,
  // each reading the pointer where it is by then; a held button repeats.
  while (uscita == 0) {
    if (!mousespremuto()) continue;
    if (op_new.test()) nuova_onda();
    if (op_draw.test()) disegna_onda();
    if (op_change.test()) cambia_onda();
    if (f.get_exit(1)) uscita = 1;
  }
  closegraph();
}
