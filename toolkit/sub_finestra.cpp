#include "toolkit/sub_finestra.h"

#include "mouse/mouse.h"
#include "platform/graphics.h"
#include "toolkit/immagine.h"
#include "toolkit/limiti.h"

namespace {

constexpr int kSilver = 15, kBlack = 0, kDarkBlue = 9, kWhite = 4;

}  // namespace

sub_finestra::sub_finestra(int16_t mx, int16_t my, int16_t mx1, int16_t my1, const char* mstringa)
    : sotto(nullptr) {
  init(mx, my, mx1, my1, mstringa);
}

void sub_finestra::init(int16_t mx, int16_t my, int16_t mx1, int16_t my1, const char* mstringa) {
  int x = mx, y = my, x1 = mx1, y1 = my1;
  fines::limita_rettangolo(x, y, x1, y1);
  mminx = fines::parola(x);
  mminy = fines::parola(y);
  mmaxx = fines::parola(x1);
  mmaxy = fines::parola(y1);
  mtitolo = mstringa;
  mcx = fines::parola(x + 7);
  mcy = fines::parola(y + 7);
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

  setcolor(kSilver);
  rectangle(l + 1, t + 1, r - 1, b - 1);
  rectangle(l + 2, t + 2, r - 2, b - 2);
  setcolor(kBlack);
  rectangle(l, t, r, b);
  rectangle(l + 3, t + 3, r - 3, b - 3);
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
