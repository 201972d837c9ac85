// The application window: a framed rectangle with a dark-blue title bar, a
// centred white title, a dark-grey client area and the exit box at its top-left
// corner, which ends the program after a yes/no confirmation. It saves nothing:
// hiding it paints its rectangle black.
#pragma once

#include <cstdint>

class finestra {
 public:
  int16_t minx, miny, maxx, maxy;  // edges, inclusive
  const char* titolo;              // the caller's string, not copied

  // Stores the limited rectangle and the title; draws nothing.
  finestra(int16_t x, int16_t y, int16_t x1, int16_t y1, const char* stringa = "Finestra");
  void draw();
  void hide();  // paints the whole rectangle black
  // With testmouse non-zero, runs the confirmation only when the pointer lies on
  // the exit box; with 0, runs it at once. 1 when the user confirmed leaving: the
  // window is then hidden.
  int16_t get_exit(int16_t testmouse);
  // The modal confirmation " Sei sicuro ?": 1 yes, 0 no. Declining leaves the
  // screen as it was.
  int16_t assicura_exit();
};
