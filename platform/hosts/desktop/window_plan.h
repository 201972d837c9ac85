// Where the picture and the observers' band go in a window's drawable area.
// The picture is as large as its 4:3 shape allows (filling_layout, layout.h),
// or at the largest whole scale when the settings keep whole scales; at the
// window's own size both are the same whole scale. With a band, a window puts
// it under the picture (beside it, when that leaves the picture larger) and
// the picture takes the rest; full screen keeps the picture as it is and puts
// the band in the wider margin.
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
