// The emblem: a black disc in a green and a dark-green ring, holding two
// dark-green shapes outlined in green.
#include <array>

#include "graph/colori.h"
#include "graph/graph.h"
#include "graph/parola.h"
#include "platform/api/graphics.h"

namespace {

struct Disc {
  int radius, colour;
};

// Drawn in this order, each over the last, around the centre (x−17, y+17).
constexpr std::array<Disc, 3> kDiscs = {{{12, kGreen}, {11, kDarkGreen}, {10, kBlack}}};

struct Segment {
  int x1, y1, x2, y2;  // offsets from (x, y)
};

// A parallelogram with a tail to the lower left, and a four-sided shape joined
// to it by the second line.
constexpr std::array<Segment, 7> kLines = {{
    {-27, 22, -17, 12},
    {-20, 22, -10, 12},
    {-17, 12, -17, 19},
    {-20, 22, -20, 15},
    {-10, 12, -10, 22},
    {-13, 15, -13, 22},
    {-13, 22, -10, 22},
}};

struct Seed {
  int x, y;
};

// One point inside each closed shape.
constexpr std::array<Seed, 2> kSeeds = {{{-18, 14}, {-11, 14}}};

}  // namespace

void sigillo(int x, int y) {
  x = parola(x), y = parola(y);
  if (x == 0 && y == 0) {  // the screen's bottom-right corner
    x = 640;
    y = 450;
  }
  const int cx = parola(x - 17), cy = parola(y + 17);
  for (const Disc& d : kDiscs) {
    setfillstyle(FILL_SOLID, d.colour);
    setcolor(d.colour);
    pieslice(cx, cy, 0, 360, d.radius);
  }
  setcolor(kGreen);
  for (const Segment& s : kLines)
    line(parola(x + s.x1), parola(y + s.y1), parola(x + s.x2), parola(y + s.y2));
  setfillstyle(FILL_SOLID, kDarkGreen);
  for (const Seed& s : kSeeds) floodfill(parola(x + s.x), parola(y + s.y), kGreen);
}
