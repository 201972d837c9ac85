// Where the 640 × 480 screen lands in a window's drawable area, and which screen
// pixel a point of that area shows.
#pragma once

namespace platform::desktop {

struct Layout {
  int x = 0, y = 0, w = 0, h = 0;  // destination rectangle, output pixels
};

// The largest whole factor at which the screen fits the area; at least 1.
int whole_scale(int area_w, int area_h);

// The screen centred in an output area: at the largest whole factor that fits,
// or, in an area smaller than the screen, shrunk with its aspect kept. The rest
// is black margin.
Layout layout_for(int output_w, int output_h);

// The screen as large as the area allows with its 4:3 shape kept, centred: the
// full-screen picture, where each screen pixel becomes n or n + 1 output
// pixels (see spread_scaler.h).
Layout filling_layout(int output_w, int output_h);

struct ScreenPoint {
  int x, y;
};

// The screen pixel under an output point, clamped to the screen, so a point in
// a margin gives the nearest edge pixel.
ScreenPoint to_screen(const Layout& layout, double output_x, double output_y);

}  // namespace platform::desktop
