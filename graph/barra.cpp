// The framed black panel.
#include <array>
#include <cstddef>

#include "graph/graph.h"
#include "graph/word.h"
#include "platform/graphics.h"

namespace {

// The frame's rings from the outside in: grey, light grey, white.
constexpr std::array<int, 3> kRings = {2, 3, 4};

}  // namespace

void barra(int x1, int y1, int x2, int y2) {
  using graph_detail::word;
  x1 = word(x1), y1 = word(y1), x2 = word(x2), y2 = word(y2);
  setfillstyle(FILL_SOLID, 0);
  bar(x1, y1, x2, y2);
  for (int i = 0; i < static_cast<int>(kRings.size()); ++i) {
    setcolor(kRings[static_cast<size_t>(i)]);
    rectangle(word(x1 + i), word(y1 + i), word(x2 - i), word(y2 - i));
  }
}
