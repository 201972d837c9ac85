#include "toolkit/finestra.h"

#include <climits>
#include <cstdint>

#include "graph/colori.h"
#include "graph/graph.h"
#include "mouse/mouse.h"
#include "platform/api/graphics.h"
#include "toolkit/limiti.h"

namespace {

// The left edge of a title centred on the whole window: the middle of the
// 16-bit width less half the text, a half pixel dropped toward zero.
int title_x(int16_t minx, int16_t maxx, int len) {
  const int64_t width = parola(maxx - minx);
  const int64_t x = (width + 2 * int64_t{minx} - 8 * int64_t{len}) / 2;
  return x < INT_MIN ? INT_MIN : static_cast<int>(x);
}

}  // namespace

finestra::finestra(int16_t x, int16_t y, int16_t x1, int16_t y1, const char* stringa) {
  int l = x, t = y, r = x1, b = y1;
  fines::limita_rettangolo(l, t, r, b);
  minx = parola(l);
  miny = parola(t);
  maxx = parola(r);
  maxy = parola(b);
  titolo = stringa;
}

void finestra::draw() {
  const int l = minx, t = miny, r = maxx, b = maxy;
  nascondimouse();
  const int colore = getcolor();

  setcolor(kSilver);
  rectangle(l + 1, t + 1, r - 1, b - 1);
  rectangle(l + 2, t + 2, r - 2, b - 2);
  setfillstyle(FILL_SOLID, kDarkGrey);
  bar(l + 4, t + 19, r - 4, b - 4);  // client area
  setfillstyle(FILL_SOLID, kDarkBlue);
  bar(l + 19, t + 4, r - 4, t + 18);  // title bar, right of the exit box
  setcolor(kBlack);
  line(l + 4, t + 19, r - 4, t + 19);
  rectangle(l, t, r, b);
  rectangle(l + 3, t + 3, r - 3, b - 3);

  // The exit box, raised: the dark lines last, so they own the crossings.
  setcolor(kLightGrey);
  line(l + 4, t + 4, l + 18, t + 4);
  line(l + 4, t + 4, l + 4, t + 18);
  line(l + 5, t + 5, l + 17, t + 5);
  line(l + 5, t + 5, l + 5, t + 17);
  setcolor(kDarkGrey);
  line(l + 18, t + 18, l + 18, t + 4);
  line(l + 18, t + 18, l + 4, t + 18);
  line(l + 17, t + 17, l + 5, t + 17);
  line(l + 17, t + 17, l + 17, t + 5);
  setfillstyle(FILL_SOLID, kGrey);
  bar(l + 6, t + 6, l + 16, t + 16);

  setcolor(kWhite);
  outtextxy(title_x(minx, maxx, lung_string(titolo)), t + 8, titolo);

  setcolor(colore);
  mostramouse();
}

void finestra::hide() {
  nascondimouse();
  setfillstyle(FILL_SOLID, kBlack);
  bar(minx, miny, maxx, maxy);
  mostramouse();
}

int16_t finestra::get_exit(int16_t testmouse) {
  int16_t uscita = 0;
  if (testmouse != 0) {
    int16_t mx = 0, my = 0;
    coordmouse(mx, my);
    const bool on_box = minx < mx && mx < minx + 20 && miny < my && my < miny + 20;
    if (!on_box) return uscita;
  }
  if (assicura_exit() != 0) {
    hide();
    uscita = 1;
  }
  return uscita;
}
