#include "app/animazione.h"

#include "app/stato.h"
#include "graph/colori.h"
#include "graph/graph.h"
#include "mouse/mouse.h"
#include "platform/api/console.h"
#include "platform/api/fronts.h"
#include "platform/api/graphics.h"
#include "platform/device/coprocessor.h"

namespace {

constexpr int kColoreFronti = kGreen;
constexpr int kColoreSorgente = kRed;

// The steps every run shares before its first emission.
void prepara(int16_t partenza) {
  sx = partenza;
  setviewport(kVistaSinistra, kVistaAlto, kVistaDestra, kVistaBasso, 1);
  setcolor(kColoreFronti);
  delay(500);
  no = 0;
  platform::fronts_begin();
}

// A new front where the source stands, and the count in the counter panel.
void emetti() {
  ++no;
  o[no].x = sx;
  o[no].r = 0;
  gotoxy(61, 6);
  cout << "Onde: " << no;
}

// Once the interval is over: the right button held, or the wave limit reached.
bool finita() {
  return mousedpremuto() != 0 || no >= limite_onde;
}

void chiudi() {
  setviewport(0, 0, 639, 479, 1);
  barra(470, 70, 620, 100);
  delay(250);
}

}  // namespace

void cresci_fronti() {
  for (int16_t k = no; k >= 1; --k) o[k].r = platform::add_to_int16(o[k].r, velox_o);
}

// The frame as drawn, for the observers the platform keeps.
void riferisci_fronti() {
  static platform::DrawnFront disegnati[limite_onde];
  for (int16_t k = 1; k <= no; ++k) disegnati[k - 1] = {o[k].x, o[k].r};
  platform::fronts_drawn(sx, cy, disegnati, no);
}

void disegna_scena() {
  bar(0, 0, kVistaLarga - 1, kVistaAlta - 1);
  putpixel(sx, cy, kColoreSorgente);
  for (int16_t k = no; k >= 1; --k) circle(o[k].x, cy, o[k].r);
  riferisci_fronti();
}

void disegna_ferma() {
  prepara(300);
  do {
    emetti();
    for (float kt = 0; kt <= tempo; kt = platform::step_tenth(kt)) {
      if (mousedpremuto()) break;
      cresci_fronti();
      disegna_scena();
    }
  } while (!finita());
  chiudi();
}

void disegna_movimento() {
  prepara(accel_s < 0 ? 300 : 25);
  float ac = 0;
  do {
    emetti();
    for (float kt = 0; kt <= tempo; kt = platform::step_tenth(kt)) {
      ac = platform::step_tenth(ac);
      if (mousedpremuto()) break;
      sx = platform::multiply_add_to_int16(sx, accel_s, ac, velox_s);
      cresci_fronti();
      disegna_scena();
    }
  } while (!finita());
  chiudi();
}

void disegna_onda() {
  nascondimouse();
  barra(20, 120, 620, 460);
  setfillstyle(FILL_SOLID, kBlack);
  if (velox_s == 0 && accel_s == 0) {
    disegna_ferma();
  } else {
    disegna_movimento();
  }
  mostramouse();
}
