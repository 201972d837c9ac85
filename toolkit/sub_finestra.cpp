#include "toolkit/sub_finestra.h"

#include "graph/colori.h"
#include "mouse/mouse.h"
#include "platform/api/graphics.h"
#include "toolkit/cornice.h"
#include "toolkit/immagine.h"
#include "toolkit/limiti.h"

sub_finestra::sub_finestra(int16_t mx, int16_t my, int16_t mx1, int16_t my1, const char* mstringa)
    : sotto(nullptr) {
  init(mx, my, mx1, my1, mstringa);
}

void sub_finestra::init(int16_t mx, int16_t my, int16_t mx1, int16_t my1, const char* mstringa) {
  int x = mx, y = my, x1 = mx1, y1 = my1;
  fines::limita_rettangolo(x, y, x1, y1);
  mminx = parola(x);
  mminy = parola(y);
  mmaxx = parola(x1);
  mmaxy = parola(y1);
  mtitolo = mstringa;
  mcx = parola(x + 7);
  mcy = parola(y + 7);
}

void sub_finestra::draw() {
  const int l = mminx, t = mminy, r = mmaxx, b = mmaxy;
  nascondimouse();
  // A panel drawn twice without a hide lets the earlier image go. When no block
  // can be had the panel is drawn all the same, without a saved image: a later
  // hide(1) puts nothing back.
  fines::libera_immagine(sotto);
  sotto = fines::salva_immagine(l, t, r, b);
  const int colore = getcolor();

  fines::cornice(l, t, r, b);
  setfillstyle(FILL_SOLID, kDarkBlue);
  bar(l + 4, t + 4, r - 4, b - 4);
  setcolor(kWhite);
  outtextxy(mcx, mcy, mtitolo);

  setcolor(colore);
  mostramouse();
}

void sub_finestra::hide(int16_t put_sotto) {
  if (put_sotto != 0 && sotto != nullptr) {
    nascondimouse();
    fines::rimetti_immagine(mminx, mminy, sotto);
    mostramouse();
  }
  // The pointer is emptied as well, so a second hide releases nothing.
  fines::libera_immagine(sotto);
}
