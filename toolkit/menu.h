// The pull-down menu: a framed box with a title bar and a column of entries, from
// which choice picks one with the mouse or the arrow keys. The highlight bar is
// one prepared image put by exclusive or, so putting it twice restores the screen.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class menu {
 public:
  int16_t minx, miny, maxx, maxy;  // maxy is set by draw from the entries
  int16_t nopz;                    // number of entries
  int16_t dsopz;                   // row pitch; the bar is one pixel higher
  const char* intesta;             // the title, the caller's string
  const char** option;             // entries at 1 to nopz; index 0 holds none
  void* barra;                     // the olive highlight bar, or null when it could not be made

  // Stores the box unchanged and prepares the highlight bar, borrowing the
  // viewport's top-left corner and putting it back; shows nothing.
  menu(int x, int y, int x1, int y1, const char* in, int d);
  void input(const char* r);  // appends an entry; the list grows as needed
  // Runs the selection until an entry is chosen; its number, 1 to nopz, or 0 at
  // once for a menu without entries.
  int choice();
  void draw();             // sizes the box to its entries and draws it
  void hilight(int riga);  // toggles the bar on a row

  // The storage behind option and barra.
  std::vector<const char*> voci;
  std::unique_ptr<uint8_t[]> barra_blocco;
};
