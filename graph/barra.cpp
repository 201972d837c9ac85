// The framed black panel.
#include <array>
#include <cstddef>

#include "graph/colori.h"
#include "graph/graph.h"
#include "graph/parola.h"
#include "platform/api/graphics.h"

namespace {

// The frame's rings from the outside in: grey, light grey, white.
constexpr std::array<int, 3> kRings = {kGrey, kLightGrey, kWhite};

}  // namespace

void barra(int x1, int y1, int x2, int y2) {
  x1 = parola(x1), y1 = parola(y1), x2 = parola(x2), y2 = parola(y2);
  setfillstyle(FILL_SOLID, kBlack);
  bar(x1, y1, x2, y2);
  for (int i = 0; i < static_cast<int>(kRings.size()); ++i) {
    setcolor(kRings[static_cast<size_t>(i)]);
    rectangle(parola(x1 + i), parola(y1 + i), parola(x2 - i), parola(y2 - i));
  }
}
