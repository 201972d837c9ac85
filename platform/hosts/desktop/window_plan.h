// Where the picture and the observers' band go in a window's drawable area.
// Without a band the picture is placed as before (layout.h: whole scales in a
// window, filling in full screen). With one, a window puts the band under the
// picture, its height taken from the area, and the picture as large as the
// rest allows; full screen keeps the picture as it is and puts the band in the
// wider margin.
#pragma once

#include "platform/hosts/desktop/layout.h"

namespace platform::desktop {

// The console font's glyphs, output pixels at text scale 1.
constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 16;
// Characters of a readout line, and the lines of one observer's block: its
// heading, its last two arrivals, the interval and the reverse-order note.
constexpr int kBandColumnChars = 80;
constexpr int kArrivalsShown = 2;
constexpr int kBlockRows = 3 + kArrivalsShown;

struct BandPlace {
  Layout area;         // w == 0: no band
  int text_scale = 1;  // each glyph's pixel as text_scale × text_scale output pixels
  int columns = 1;     // observers' blocks side by side
  bool empty() const { return area.w <= 0 || area.h <= 0; }
};

struct WindowPlan {
  Layout picture;
  BandPlace band;
};

// blocks: the observers placed (0: no band); full_screen: the display is the
// area; whole_only: the picture at whole scales only (SORGENTI_SCALE=whole).
WindowPlan plan_window(int w, int h, int blocks, bool full_screen, bool whole_only);

// A window's band for an area w wide: its text scale, columns and height.
BandPlace window_band(int w, int blocks);
// The rows a band holds: each column a block, the speeds' line under them.
int band_rows(int columns, int blocks);

}  // namespace platform::desktop
