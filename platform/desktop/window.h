// The SDL window and its renderer: the screen as a streaming texture, updated
// row by row from the rows that changed, drawn centred at a whole scale with
// nearest-neighbour sampling. It keeps the picture last shown (indices and
// palette) for screenshots and for repainting.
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
  // The renderer lost its textures: make them again from the picture kept.
  void restore();

  void toggle_fullscreen();
  void set_title(const std::string& title);
  uint32_t id() const { return window_ != nullptr ? SDL_GetWindowID(window_) : 0; }
  bool has_mouse_focus() const;

  // The screen pixel under a point in window coordinates, clamped to the screen.
  ScreenPoint to_screen(int window_x, int window_y) const;
  // The window point at the centre of a screen pixel.
  void to_window(int screen_x, int screen_y, int& window_x, int& window_y) const;
  void warp_pointer(int screen_x, int screen_y);

  const uint8_t* shown_pixels() const { return shown_.data(); }
  const std::array<Rgb8, kColours>& shown_palette() const { return palette_; }

 private:
  bool make_texture(std::string& error);
  void upload_rows(int first, int end);  // rows first..end-1 of the picture
  Layout layout() const;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  bool texture_current_ = false;  // the texture holds the picture kept
  std::vector<uint8_t> shown_;    // colour indices as last shown
  std::vector<uint32_t> rgb_;     // the same, as texture pixels
  std::array<Rgb8, kColours> palette_{};
  std::array<uint32_t, kColours> colours_{};
};

}  // namespace platform::desktop
