// The pop-up panel: a dark-blue face with a white title inside four rings. Its
// draw saves the screen it covers; its hide puts that back or leaves the panel,
// and whatever was drawn over it, where it is.
#pragma once

#include <cstdint>

class sub_finestra {
 public:
  int16_t mminx, mminy, mmaxx, mmaxy;  // edges, inclusive
  int16_t mcx, mcy;                    // the title's top-left corner; writable before draw
  void* sotto;                         // the screen under the panel while shown, else null
  const char* mtitolo;                 // the caller's string, not copied

  // Draws nothing; the title sits 7 pixels right of and below the corner.
  sub_finestra(int16_t mx, int16_t my, int16_t mx1, int16_t my1, const char* mstringa = "Menu");
  // As the constructor, on an existing panel; a held image stays held.
  void init(int16_t mx, int16_t my, int16_t mx1, int16_t my1, const char* mstringa);
  // Saves the screen under the panel, then paints it.
  void draw();
  // Puts the saved image back when put_sotto is non-zero; releases it always.
  void hide(int16_t put_sotto);
};
