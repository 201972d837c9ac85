#include "platform/desktop/window.h"

#include <algorithm>

namespace platform::desktop {
namespace {

constexpr size_t kPixels = static_cast<size_t>(kScreenWidth) * kScreenHeight;
// XRGB: what SDL's software renderer and X11 visuals take without conversion.
constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_RGB888;

uint32_t texel(Rgb8 c) {
  return 0xFF000000u | static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b;
}

}  // namespace

Window::Window() : shown_(kPixels, 0), rgb_(kPixels, texel({0, 0, 0})) {}

bool Window::open(const char* title, std::string& error) {
  if (window_ != nullptr) return true;
  SDL_Rect usable{0, 0, kScreenWidth, kScreenHeight};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
  const int k = whole_scale(usable.w, usable.h);
  window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kScreenWidth * k, kScreenHeight * k, SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  // No vsync: presents are paced by the machine, and under some servers vsync
  // does not block anyway.
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr) {
    error = std::string("cannot draw in the window: ") + SDL_GetError();
    close();
    return false;
  }
  if (!make_texture(error)) {
    close();
    return false;
  }
  std::fill(shown_.begin(), shown_.end(), 0);
  std::fill(rgb_.begin(), rgb_.end(), texel({0, 0, 0}));
  upload_rows(0, kScreenHeight);
  repaint();
  return true;
}

void Window::close() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  texture_current_ = false;
}

bool Window::make_texture(std::string& error) {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  texture_ = SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_STREAMING, kScreenWidth,
                               kScreenHeight);
  if (texture_ == nullptr) {
    error = std::string("cannot make the screen texture: ") + SDL_GetError();
    return false;
  }
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  texture_current_ = false;
  return true;
}

void Window::upload_rows(int first, int end) {
  if (texture_ == nullptr || first >= end) return;
  const SDL_Rect rect{0, first, kScreenWidth, end - first};
  SDL_UpdateTexture(texture_, &rect, &rgb_[static_cast<size_t>(first) * kScreenWidth],
                    kScreenWidth * static_cast<int>(sizeof(uint32_t)));
}

void Window::present(const Screen& screen) {
  if (window_ == nullptr) return;
  const bool palette_changed = screen.palette_changed();
  if (palette_changed) {
    palette_ = screen.palette_rgb8();
    for (int i = 0; i < kColours; ++i)
      colours_[static_cast<size_t>(i)] = texel(palette_[static_cast<size_t>(i)]);
  }
  // Unchanged rows equal the picture kept, so a stale texture takes them all.
  const bool all_rows = palette_changed || !texture_current_;
  int run = -1;  // first row of the run of changed rows being gathered
  for (int y = 0; y < kScreenHeight; ++y) {
    if (all_rows || screen.row_dirty(y)) {
      const uint8_t* src = screen.row(y);
      const size_t at = static_cast<size_t>(y) * kScreenWidth;
      std::copy(src, src + kScreenWidth, shown_.begin() + static_cast<std::ptrdiff_t>(at));
      for (size_t x = 0; x < static_cast<size_t>(kScreenWidth); ++x)
        rgb_[at + x] = colours_[src[x] & 15u];
      if (run < 0) run = y;
    } else if (run >= 0) {
      upload_rows(run, y);
      run = -1;
    }
  }
  if (run >= 0) upload_rows(run, kScreenHeight);
  texture_current_ = true;
  repaint();
}

void Window::repaint() {
  if (renderer_ == nullptr) return;
  const Layout l = layout();
  const SDL_Rect dst{l.x, l.y, l.w, l.h};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  SDL_RenderPresent(renderer_);
}

void Window::restore() {
  if (renderer_ == nullptr) return;
  std::string error;
  if (!make_texture(error)) return;
  upload_rows(0, kScreenHeight);
  texture_current_ = true;
  repaint();
}

void Window::toggle_fullscreen() {
  if (window_ == nullptr) return;
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  repaint();
}

void Window::set_title(const std::string& title) {
  if (window_ != nullptr) SDL_SetWindowTitle(window_, title.c_str());
}

bool Window::has_mouse_focus() const {
  return window_ != nullptr && SDL_GetMouseFocus() == window_;
}

Layout Window::layout() const {
  int w = kScreenWidth, h = kScreenHeight;
  if (renderer_ != nullptr) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return layout_for(w, h);
}

ScreenPoint Window::to_screen(int window_x, int window_y) const {
  int ww = 1, wh = 1, ow = 1, oh = 1;
  if (window_ != nullptr) SDL_GetWindowSize(window_, &ww, &wh);
  if (renderer_ != nullptr) SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  // Window points to output pixels: they differ on high-density displays.
  const double sx = ww > 0 ? static_cast<double>(ow) / ww : 1.0;
  const double sy = wh > 0 ? static_cast<double>(oh) / wh : 1.0;
  return desktop::to_screen(layout_for(ow, oh), (window_x + 0.5) * sx, (window_y + 0.5) * sy);
}

void Window::to_window(int screen_x, int screen_y, int& window_x, int& window_y) const {
  int ww = 1, wh = 1, ow = 1, oh = 1;
  if (window_ != nullptr) SDL_GetWindowSize(window_, &ww, &wh);
  if (renderer_ != nullptr) SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  const Layout l = layout_for(ow, oh);
  const double ox = l.x + (screen_x + 0.5) * l.w / kScreenWidth;
  const double oy = l.y + (screen_y + 0.5) * l.h / kScreenHeight;
  window_x = static_cast<int>(ox * ww / std::max(ow, 1));
  window_y = static_cast<int>(oy * wh / std::max(oh, 1));
}

void Window::warp_pointer(int screen_x, int screen_y) {
  if (window_ == nullptr) return;
  int wx = 0, wy = 0;
  to_window(screen_x, screen_y, wx, wy);
  SDL_WarpMouseInWindow(window_, wx, wy);
}

}  // namespace platform::desktop
