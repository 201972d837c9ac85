#include "toolkit/menu.h"

#include <cstdint>

#include "graph/colori.h"
#include "mouse/mouse.h"
#include "platform/api/console.h"
#include "platform/api/graphics.h"
#include "toolkit/cornice.h"
#include "toolkit/immagine.h"
#include "toolkit/limiti.h"

namespace {

constexpr int kEnter = 13;
constexpr int kUp = 72;
constexpr int kDown = 80;

}  // namespace

menu::menu(int x, int y, int x1, int y1, const char* in, int d)
    : minx(parola(x)),
      miny(parola(y)),
      maxx(parola(x1)),
      maxy(parola(y1)),
      nopz(0),
      dsopz(parola(d)),
      intesta(in),
      option(nullptr),
      barra(nullptr),
      voci(1, nullptr) {
  option = voci.data();
  nascondimouse();
  // The bar is painted at the viewport's corner and captured from there; what
  // it covered goes back at once. Without a block for either the menu works
  // without a highlight, and nothing is painted that cannot be put back.
  const int w = maxx - minx - 10;
  void* salvasotto = fines::salva_immagine(0, 0, w, d);
  if (salvasotto != nullptr) {
    setfillstyle(FILL_SOLID, kOlive);
    bar(0, 0, w, d);
    barra = fines::salva_immagine(0, 0, w, d);
    barra_blocco.reset(static_cast<uint8_t*>(barra));
    fines::rimetti_immagine(0, 0, salvasotto);
    fines::libera_immagine(salvasotto);
  }
  mostramouse();
}

void menu::input(const char* r) {
  if (nopz == INT16_MAX) return;  // as many entries as the count can hold
  ++nopz;
  voci.push_back(r);
  option = voci.data();
}

void menu::draw() {
  const int l = minx, t = miny, r = maxx, d = dsopz, n = nopz;
  nascondimouse();
  maxy = parola(t + 18 + (n + 1) * d);
  const int b = maxy;
  const int colore = getcolor();

  fines::cornice(l, t, r, b);
  setfillstyle(FILL_SOLID, kDarkGrey);
  bar(l + 4, t + 4, r - 4, b - 4);  // body
  setfillstyle(FILL_SOLID, kDarkBlue);
  bar(l + 4, t + 4, r - 4, t + 19);  // title bar
  setcolor(kBlack);
  line(l + 4, t + 20, r - 4, t + 20);
  setcolor(kWhite);
  outtextxy(l + 8, t + 8, intesta);

  // The entries in the caller's drawing colour.
  setcolor(colore);
  for (int j = 1; j <= n; ++j) outtextxy(l + 8, t + 15 + j * d, option[j]);
  mostramouse();
}

void menu::hilight(int riga) {
  if (barra == nullptr) return;
  nascondimouse();
  putimage(minx + 5, miny + 12 + riga * dsopz, barra, PUT_XOR);
  mostramouse();
}

int menu::choice() {
  if (nopz <= 0) return 0;  // nothing to choose, nothing highlighted
  int newopz = 1;
  int oldopz = 1;  // row 1 counts as clicked already
  int retval = 0;
  hilight(newopz);
  while (retval == 0) {
    if (mousespremuto() != 0) {
      int16_t xm = 0, ym = 0;
      coordmouse(xm, ym);
      // Rows count from the top of the entries' text. A click on a row that
      // names no entry (below the last, or above row 0) is ignored like one
      // outside the box, as is any click when the pitch gives no rows.
      const bool inside = minx < xm && xm < maxx && miny + 12 < ym && ym < maxy;
      const int riga = dsopz > 0 ? (ym - miny - 15) / dsopz : -1;
      if (inside && 0 <= riga && riga <= nopz) {
        hilight(newopz);
        newopz = riga;
        if (oldopz == newopz) retval = newopz;
        hilight(newopz);
        oldopz = newopz;
      }
    }
    if (kbhit() != 0) {
      oldopz = 0;  // any key clears the click memory
      switch (getch()) {
        case kEnter:
          retval = newopz;
          break;
        case kUp:
          hilight(newopz);
          newopz = 1 < newopz && newopz <= nopz ? newopz - 1 : nopz;
          hilight(newopz);
          break;
        case kDown:
          hilight(newopz);
          newopz = 1 <= newopz && newopz < nopz ? newopz + 1 : 1;
          hilight(newopz);
          break;
        default:
          break;
      }
    }
  }
  hilight(newopz);
  return retval;
}
