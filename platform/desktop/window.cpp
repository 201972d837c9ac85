#include "platform/desktop/window.h"

#include <algorithm>
#include <cstring>

namespace platform::desktop {
namespace {

constexpr size_t kPixels = static_cast<size_t>(kScreenWidth) * kScreenHeight;

}  // namespace

Window::Window() : shown_(kPixels, 0) {}

bool Window::open(const char* title, std::string& error) {
  if (window_ != nullptr) return true;
  // The window's own framebuffer, not one emulated through OpenGL: without a
  // GPU the latter means a software GL rasteriser and its threads.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Rect usable{0, 0, kScreenWidth, kScreenHeight};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
  const int k = whole_scale(usable.w, usable.h);
  window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kScreenWidth * k, kScreenHeight * k, SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  surface_ = nullptr;
  if (!fetch_surface() && surface_ == nullptr) {
    error = std::string("cannot draw in the window: ") + SDL_GetError();
    close();
    return false;
  }
  std::fill(shown_.begin(), shown_.end(), 0);
  palette_ = {};
  mapped_for_ = nullptr;
  repaint();
  return true;
}

void Window::close() {
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  window_ = nullptr;
  surface_ = nullptr;
  surface_w_ = surface_h_ = 0;
}

bool Window::fetch_surface() {
  SDL_Surface* s = SDL_GetWindowSurface(window_);
  if (s == nullptr) {
    surface_ = nullptr;
    return false;
  }
  const bool fresh = s != surface_ || s->w != surface_w_ || s->h != surface_h_;
  surface_ = s;
  surface_w_ = s->w;
  surface_h_ = s->h;
  if (mapped_for_ != s->format) {
    mapped_for_ = s->format;
    for (size_t i = 0; i < kColours; ++i) {
      mapped_[i] = SDL_MapRGB(s->format, palette_[i].r, palette_[i].g, palette_[i].b);
    }
  }
  return fresh;
}

Layout Window::layout() const {
  return layout_for(surface_w_, surface_h_);
}

void Window::present(const Screen& screen) {
  if (window_ == nullptr) return;
  const bool all_rows = fetch_surface() || screen.palette_changed();
  if (surface_ == nullptr) return;
  if (screen.palette_changed()) {
    palette_ = screen.palette_rgb8();
    for (size_t i = 0; i < kColours; ++i) {
      mapped_[i] = SDL_MapRGB(surface_->format, palette_[i].r, palette_[i].g, palette_[i].b);
    }
  }
  // Rows not marked are unchanged since the last present, so the kept picture
  // already holds them.
  int first = kScreenHeight, end = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    if (!all_rows && !screen.row_dirty(y)) continue;
    std::memcpy(&shown_[static_cast<size_t>(y) * kScreenWidth], screen.row(y), kScreenWidth);
    first = std::min(first, y);
    end = y + 1;
  }
  if (all_rows) {
    repaint();
    return;
  }
  if (first >= end) return;
  // One band from the first changed row to the last: the rows between cost a
  // little scaling, far less than a request to the display server per run.
  SDL_Rect band = draw_rows(first, end);
  if (band.w > 0 && band.h > 0) SDL_UpdateWindowSurfaceRects(window_, &band, 1);
}

void Window::repaint() {
  if (window_ == nullptr) return;
  fetch_surface();
  if (surface_ == nullptr) return;
  SDL_FillRect(surface_, nullptr, SDL_MapRGB(surface_->format, 0, 0, 0));
  draw_rows(0, kScreenHeight);
  SDL_UpdateWindowSurface(window_);
}

SDL_Rect Window::draw_rows(int first, int end) {
  const Layout l = layout();
  const int scale = l.w / kScreenWidth;
  const bool whole = scale >= 1 && l.w == kScreenWidth * scale && l.h == kScreenHeight * scale;
  if (whole && surface_->format->BytesPerPixel == 4) {
    return draw_rows_whole_scale(first, end, scale);
  }
  return draw_rows_any_scale(first, end);
}

SDL_Rect Window::draw_rows_whole_scale(int first, int end, int scale) {
  const Layout l = layout();
  const auto k = static_cast<size_t>(scale);
  const size_t width = static_cast<size_t>(kScreenWidth) * k;
  line_.resize(width);
  if (SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) != 0) return SDL_Rect{0, 0, 0, 0};
  auto* base = static_cast<uint8_t*>(surface_->pixels);
  const auto pitch = static_cast<size_t>(surface_->pitch);
  for (int y = first; y < end; ++y) {
    const uint8_t* src = &shown_[static_cast<size_t>(y) * kScreenWidth];
    uint32_t* out = line_.data();
    for (size_t x = 0; x < static_cast<size_t>(kScreenWidth); ++x) {
      const uint32_t v = mapped_[src[x] & 15u];
      for (size_t i = 0; i < k; ++i) *out++ = v;
    }
    const size_t top = static_cast<size_t>(l.y) + static_cast<size_t>(y) * k;
    for (size_t r = 0; r < k; ++r) {
      std::memcpy(base + (top + r) * pitch + static_cast<size_t>(l.x) * 4, line_.data(), width * 4);
    }
  }
  if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
  return SDL_Rect{l.x, l.y + first * scale, l.w, (end - first) * scale};
}

SDL_Rect Window::draw_rows_any_scale(int first, int end) {
  const Layout l = layout();
  staging_.resize(kPixels);
  for (int y = first; y < end; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const size_t i = static_cast<size_t>(y) * kScreenWidth + static_cast<size_t>(x);
      const Rgb8 c = palette_[shown_[i] & 15u];
      staging_[i] =
          0xFF000000u | static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b;
    }
  }
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(
      staging_.data(), kScreenWidth, kScreenHeight, 32, kScreenWidth * 4, SDL_PIXELFORMAT_RGB888);
  if (picture == nullptr) return SDL_Rect{0, 0, 0, 0};
  // Rare path (odd framebuffers, a window smaller than the screen): the whole
  // picture again, SDL scaling it.
  SDL_Rect dst{l.x, l.y, l.w, l.h};
  SDL_BlitScaled(picture, nullptr, surface_, &dst);
  SDL_FreeSurface(picture);
  return SDL_Rect{l.x, l.y, l.w, l.h};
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

ScreenPoint Window::to_screen(int window_x, int window_y) const {
  int w = kScreenWidth, h = kScreenHeight;
  if (window_ != nullptr) SDL_GetWindowSize(window_, &w, &h);
  return desktop::to_screen(layout_for(w, h), window_x + 0.5, window_y + 0.5);
}

void Window::warp_pointer(int screen_x, int screen_y) {
  if (window_ == nullptr) return;
  int w = kScreenWidth, h = kScreenHeight;
  SDL_GetWindowSize(window_, &w, &h);
  const Layout l = layout_for(w, h);
  SDL_WarpMouseInWindow(window_, l.x + (2 * screen_x + 1) * l.w / (2 * kScreenWidth),
                        l.y + (2 * screen_y + 1) * l.h / (2 * kScreenHeight));
}

}  // namespace platform::desktop
