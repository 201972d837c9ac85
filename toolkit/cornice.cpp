/*
 * Leaves the drawing colour black, so the panel and the menu read getcolor before calling and set
 * it back after drawing.
 */
#include "toolkit/cornice.h"

#include "graph/colori.h"
#include "platform/api/graphics.h"

namespace fines {

void cornice(int left, int top, int right, int bottom) {
  setcolor(kSilver);
  rectangle(left + 1, top + 1, right - 1, bottom - 1);
  rectangle(left + 2, top + 2, right - 2, bottom - 2);
  setcolor(kBlack);
  rectangle(left, top, right, bottom);
  rectangle(left + 3, top + 3, right - 3, bottom - 3);
}

}  // namespace fines
