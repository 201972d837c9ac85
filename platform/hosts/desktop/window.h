// The SDL window and the picture in it. Frames go straight into the window's
// own framebuffer (shared memory with the X server where there is one): each
// row that changed is converted through the palette, scaled by whole factors
// with nearest-neighbour sampling, and only the changed band is sent. No GPU is
// needed, and an idle or lightly drawn screen costs next to nothing. The
// converter keeps the picture last shown (indices and palette) for screenshots
// and for repainting. A window resized or maximised, and full screen, show the
// picture as large as its 4:3 shape allows (unless the settings keep whole
// scales): rows are converted at scale 1 and spread onto the framebuffer. The
// observers' marks and band are drawn over the framebuffer after the picture
// (window_plan.h, observer_overlay.h).
#pragma once

#include <SDL.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/device/screen.h"
#include "platform/hosts/desktop/full_screen.h"
#include "platform/hosts/desktop/layout.h"
#include "platform/hosts/desktop/observer_overlay.h"
#include "platform/hosts/desktop/spread_scaler.h"
#include "platform/hosts/shared/present_converter.h"

namespace platform::desktop {

class Window {
 public:
  // whole_scales: the picture at whole scales only, in any size and full screen.
  explicit Window(bool whole_scales);
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window() { close(); }

  // SDL's video subsystem must be running.
  bool open(const char* title, std::string& error);
  void close();
  bool is_open() const { return window_ != nullptr; }

  // Takes the rows of the screen marked dirty (all of them after a palette
  // change) and shows the result.
  void present(const Screen& screen);
  // Shows the last picture again, for an exposed or resized window.
  void repaint();

  // The observers' marks over the picture and their band under it (or in
  // full screen's margin); the window grows for the band and shrinks back.
  void show_observers(const std::vector<Mark>& marks, const BandText& text);

  void toggle_fullscreen();
  void set_title(const std::string& title);
  bool has_mouse_focus() const;

  // The screen pixel under a point in window coordinates, clamped to the screen.
  ScreenPoint to_screen(int window_x, int window_y) const;
  void warp_pointer(int screen_x, int screen_y);

  const uint8_t* shown_pixels() const { return converter_.shown_pixels(); }
  const std::array<Rgb8, kColours>& shown_palette() const { return converter_.shown_palette(); }

 private:
  // Where the picture is converted to: the framebuffer itself at the letter-box
  // offset, or the staging buffer at scale 1 for SDL to scale and blit.
  struct Target {
    uint32_t* pixels;
    size_t pitch;  // in pixels
    int scale;
  };

  // The window's framebuffer, fetched afresh after the window changed size;
  // true when its old contents are gone and everything must be drawn.
  bool fetch_surface();
  Layout layout() const;
  // The picture's and the band's place in an area of the window's size, as
  // the mode asks.
  WindowPlan plan_in(int w, int h) const;
  Layout layout_in(int w, int h) const { return plan_in(w, h).picture; }
  // The target for the current framebuffer, locked for writing while it is the
  // framebuffer itself; false when it cannot be written now.
  bool lock(Target& target);
  void unlock();
  // The staged picture onto the framebuffer, scaled by SDL; the rectangle drawn.
  SDL_Rect blit_staging();
  // Staged rows [first, end) spread onto the framebuffer; the rectangle drawn.
  SDL_Rect spread_staging(int first, int end);
  // The marks and the band over what the framebuffer holds; the rectangles
  // drawn are added to rects.
  void draw_overlay(bool marks, bool band, std::vector<SDL_Rect>& rects);
  // The window's size for a band of blocks observers, from its size without one.
  void fit_band(int blocks);

  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // owned by the window
  const SDL_PixelFormat* format_ = nullptr;
  int surface_w_ = 0, surface_h_ = 0;
  // True while frames go straight into the framebuffer: 8-bit channels in
  // 32-bit pixels and a window that holds the screen at a whole scale.
  bool direct_ = false;
  // True while frames are staged in the framebuffer's own format and spread
  // onto it by the scaler: a picture at no whole scale.
  bool spread_ = false;
  SpreadScaler scaler_;
  FullScreen full_screen_;
  bool whole_only_ = false;  // whole scales only
  PresentConverter converter_;
  // For other framebuffers or a window smaller than the screen: the picture as
  // 32-bit pixels, blitted by SDL.
  std::vector<uint32_t> staging_;
  // The observers as last shown, and the window's size before their band.
  std::vector<Mark> marks_;
  BandText band_text_;
  int band_blocks_ = 0;
  int unbanded_w_ = 0, unbanded_h_ = 0;
  int banded_w_ = 0, banded_h_ = 0;  // the size the window was given for its band
  bool band_fitted_ = false;         // and whether it was given it (not in full screen)
};

}  // namespace platform::desktop
