#include "app/parametri.h"

#include "app/bottoni.h"
#include "app/stato.h"
#include "graph/colori.h"
#include "graph/graph.h"
#include "mouse/mouse.h"
#include "platform/api/console.h"
#include "platform/api/graphics.h"
#include "platform/api/values.h"

const parametro parametri[numero_parametri] = {
    {&velox_s, 10.0f, "Velocità della sorgente (Pixel/Secondo): ", "S: Velocità = ", 4},
    {&accel_s, 5.0f, "Accelerazione della sorgente (Pixel/Sec/Sec): ", "  Accelerazione = ", 4},
    {&tempo, 5.0f, "Tempo tra due emissioni d'onda (Secondi): ", "Tempo tra due emissioni = ", 5},
    {&velox_o, 10.0f,
     "Velocità di propagazione dell'onda (Pixel/Secondo): ", "Onda: Velocità = ", 6},
};

namespace {

// Reads one value; a line that holds no number leaves it as it was, and a value
// above the limit is cut to the limit.
void leggi(const parametro& p) {
  input_float(*p.valore);
  if (*p.valore > p.limite) *p.valore = p.limite;
}

}  // namespace

// The summary is what the program now holds: the platform is told, for the
// hosts' link to what is on the screen.
void scrivi_onda() {
  platform::values_shown(velox_s, accel_s, tempo, velox_o);
  barra(140, 40, 460, 100);
  int riga = 0;
  for (const parametro& p : parametri) {
    if (p.riga != riga) {
      riga = p.riga;
      gotoxy(20, riga);
    }
    cout << p.etichetta << *p.valore;
  }
}

void nuova_onda() {
  nascondimouse();
  setfillstyle(FILL_SOLID, kDarkGrey);  // the window's own background
  bar(10, 110, 630, 470);
  barra(20, 120, 550, 200);
  int riga = 9;
  for (const parametro& p : parametri) {
    gotoxy(5, riga++);
    cout << p.domanda;
    leggi(p);
  }
  scrivi_onda();
  barra(20, 120, 620, 420);
  op_draw.draw(1);
  op_change.draw(1);
  mostramouse();
}

void cambia_onda() {
  nascondimouse();
  for (const parametro& p : parametri) {
    barra(470, 70, 620, 100);
    gotoxy(61, 6);
    cout << *p.valore << " --> ";
    leggi(p);
    scrivi_onda();
  }
  barra(470, 70, 620, 100);
  mostramouse();
}
