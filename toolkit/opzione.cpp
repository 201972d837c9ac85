#include "toolkit/opzione.h"

#include "graph/colori.h"
#include "graph/graph.h"
#include "mouse/mouse.h"
#include "platform/api/graphics.h"
#include "toolkit/immagine.h"
#include "toolkit/limiti.h"

namespace {

// The bevel rings from the face outwards.
constexpr int kRings[] = {3, 2, 1};

// Stores a rectangle already limited; the button becomes active.
void colloca(opzione& o, int ox, int oy, int ox1, int oy1, const char* oscritta) {
  o.ominx = parola(ox);
  o.ominy = parola(oy);
  o.omaxx = parola(ox1);
  o.omaxy = parola(oy1);
  o.otitolo = oscritta;
  o.ocx = parola(ox + 7);
  o.ocy = parola(oy + 7);
  o.attiva = 1;
}

}  // namespace

opzione::opzione(int ox, int oy, int ox1, int oy1, const char* oscritta) : sotto(nullptr) {
  fines::limita_rettangolo(ox, oy, ox1, oy1);
  if (ox1 == 0) ox1 = ox + 8 * lung_string(oscritta) + 14;
  if (oy1 == 0) oy1 = oy + 20;  // derived corners are not limited
  colloca(*this, ox, oy, ox1, oy1, oscritta);
}

void opzione::init(int ox, int oy, int ox1, int oy1, const char* oscritta) {
  fines::limita_rettangolo(ox, oy, ox1, oy1);
  colloca(*this, ox, oy, ox1, oy1, oscritta);
}

void opzione::draw(int seattiva) {
  const int l = ominx, t = ominy, r = omaxx, b = omaxy;
  const bool looks = seattiva == 0 || seattiva == 1;  // any other value sets no colour
  nascondimouse();
  // A button drawn again while shown captures afresh. When no block can be had
  // it is drawn all the same, without a saved image: a later hide(1) puts
  // nothing back.
  fines::libera_immagine(sotto);
  sotto = fines::salva_immagine(l, t, r, b);
  const int colore = getcolor();

  if (looks) setcolor(seattiva == 1 ? kLightGrey : kDarkGrey);
  for (int k : kRings) {
    line(l + k, t + k, r - k, t + k);
    line(l + k, t + k, l + k, b - k);
  }
  // The shadow comes after the light, so it covers the corners they share.
  if (looks) setcolor(seattiva == 1 ? kDarkGrey : kLightGrey);
  for (int k : kRings) {
    line(r - k, b - k, r - k, t + k);
    line(l + k, b - k, r - k, b - k);
  }

  setfillstyle(FILL_SOLID, kGrey);
  bar(l + 4, t + 4, r - 4, b - 4);

  if (looks) {
    setcolor(seattiva == 1 ? kWhite : kDarkGrey);
    attiva = static_cast<int16_t>(seattiva);
  }
  outtextxy(ocx, ocy, otitolo);

  setcolor(kBlack);
  rectangle(l, t, r, b);

  setcolor(colore);
  mostramouse();
}

void opzione::hide(int put_sotto) {
  if (put_sotto != 0 && sotto != nullptr) {
    nascondimouse();
    fines::rimetti_immagine(ominx, ominy, sotto);
    mostramouse();
  }
  fines::libera_immagine(sotto);
}

int opzione::test() {
  if (attiva != 1) return 0;
  int16_t mx = 0, my = 0;
  coordmouse(mx, my);
  return ominx < mx && mx < omaxx && ominy < my && my < omaxy ? 1 : 0;
}
