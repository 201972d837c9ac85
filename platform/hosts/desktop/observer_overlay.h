// The observers over and beside the picture, drawn into the window's own
// 32-bit framebuffer, never into the machine's screen: a ring with its letter
// at each observer's pixel, and the readout's band in the console font.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/device/screen.h"
#include "platform/hosts/desktop/layout.h"
#include "platform/hosts/desktop/window_plan.h"
#include "platform/observers.h"

namespace platform::desktop {

// A framebuffer of 32-bit pixels.
struct Pixels {
  uint32_t* data = nullptr;
  size_t pitch = 0;  // pixels a row
  int w = 0, h = 0;
};

// The marks' orange, which no colour of the screen can be: its green, 140,
// lies between two of the palette's 6-bit levels (expand6, device/screen.h).
constexpr Rgb8 kMarkColour{255, 140, 0};
constexpr Rgb8 kReadoutColour{170, 170, 170};

// The colours the overlay uses, in the framebuffer's own format.
struct OverlayColours {
  uint32_t mark;        // kMarkColour
  uint32_t text;        // kReadoutColour
  uint32_t background;  // the band's, as the window's margins: black
};

struct Mark {
  int16_t x = 0, y = 0;  // the observer's screen pixel
  char letter = 'A';
};

// The marks of the observers placed.
std::vector<Mark> marks_of(const Observers& observers);

// The output rectangle a mark covers over picture, clipped to nothing.
Layout mark_box(const Layout& picture, const Mark& mark);
// Draws a mark over picture: a ring around the observer's pixel, which stays
// visible inside, and its letter beside it.
void draw_mark(const Pixels& out, const Layout& picture, const Mark& mark, uint32_t colour);

// The band's text: one block of code page 437 lines for each observer
// placed, and the speeds' line under them.
struct BandText {
  std::vector<std::vector<std::string>> blocks;
  std::string footer;
  bool operator==(const BandText& o) const { return blocks == o.blocks && footer == o.footer; }
};
BandText band_text(const Observers& observers);

// Lines wrapped at blanks to at most chars characters; the lines after the
// first of one begin with a blank.
std::vector<std::string> wrapped(const std::vector<std::string>& lines, size_t chars);

// Clears the band's area and writes text into it, clipped to the area.
void draw_band(const Pixels& out, const BandPlace& band, const BandText& text,
               const OverlayColours& colours);

}  // namespace platform::desktop
