// The SDL window and the picture in it. Frames go straight into the window's
// own framebuffer (shared memory with the X server where there is one): each
// row that changed is expanded through the palette, scaled by whole factors
// with nearest-neighbour sampling, and only the changed band is sent. No GPU is
// needed, and an idle or lightly drawn screen costs next to nothing. The
// picture last shown (indices and palette) is kept for screenshots and for
// repainting.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/desktop/layout.h"
#include "platform/screen.h"

namespace platform::desktop {

class Window {
 public:
  Window();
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

  void toggle_fullscreen();
  void set_title(const std::string& title);
  bool has_mouse_focus() const;

  // The screen pixel under a point in window coordinates, clamped to the screen.
  ScreenPoint to_screen(int window_x, int window_y) const;
  void warp_pointer(int screen_x, int screen_y);

  const uint8_t* shown_pixels() const { return shown_.data(); }
  const std::array<Rgb8, kColours>& shown_palette() const { return palette_; }

 private:
  // The window's framebuffer, fetched afresh after the window changed size;
  // true when its old contents are gone and everything must be drawn.
  bool fetch_surface();
  // Draws screen rows first..end-1 into the framebuffer; the rectangle touched.
  SDL_Rect draw_rows(int first, int end);
  SDL_Rect draw_rows_whole_scale(int first, int end, int scale);
  SDL_Rect draw_rows_any_scale(int first, int end);
  Layout layout() const;

  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // owned by the window
  int surface_w_ = 0, surface_h_ = 0;
  std::vector<uint8_t> shown_;  // colour indices as last shown
  std::array<Rgb8, kColours> palette_{};
  std::array<uint32_t, kColours> mapped_{};  // the palette in the framebuffer's format
  const SDL_PixelFormat* mapped_for_ = nullptr;
  std::vector<uint32_t> line_;  // one scaled row
  // For framebuffers that are not 32-bit or a window smaller than the screen:
  // the picture as 32-bit pixels, blitted by SDL.
  std::vector<uint32_t> staging_;
};

}  // namespace platform::desktop
