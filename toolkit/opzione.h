// The push button: a labelled rectangle with a three-pixel bevel, raised and
// answering the hit test when active, sunken and ignoring it when inactive. Each
// draw saves the screen it covers, so that hide can put it back.
#pragma once

#include <cstdint>

class opzione {
 public:
  int16_t ominx, ominy, omaxx, omaxy;  // edges, inclusive
  int16_t ocx, ocy;                    // the label's top-left corner
  const char* otitolo;                 // the caller's string, not copied
  int16_t attiva;                      // 1 active: only then does test answer
  void* sotto;                         // the screen under the latest draw, or null

  // A far corner of 0 is derived from the label: 8 pixels a character plus 14
  // wide, 20 high. Draws nothing.
  opzione(int ox, int oy, int ox1, int oy1, const char* oscritta = "Opzione");
  // Places and labels the button again, far corners as given; makes it active
  // and keeps a saved image held.
  void init(int ox, int oy, int ox1, int oy1, const char* oscritta);
  // Saves the background, then draws the button active (1) or inactive (0).
  void draw(int seattiva);
  // Puts the saved background back when put_sotto is non-zero; releases it always.
  void hide(int put_sotto);
  // 1 when the button is active and the pointer lies strictly inside it.
  int test();
};
