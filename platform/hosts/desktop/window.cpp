#include "platform/hosts/desktop/window.h"

#include <algorithm>

namespace platform::desktop {
namespace {

constexpr size_t kPixels = static_cast<size_t>(kScreenWidth) * kScreenHeight;

// The converter's words for a framebuffer, or false when its pixels are not
// 32-bit words with 8-bit channels (those go through the staging buffer).
bool direct_format(const SDL_Surface& s, PixelFormat& format) {
  const SDL_PixelFormat& f = *s.format;
  if (f.BytesPerPixel != 4 || f.Rloss != 0 || f.Gloss != 0 || f.Bloss != 0) return false;
  if (s.pitch % 4 != 0) return false;
  format = PixelFormat{f.Rshift, f.Gshift, f.Bshift, f.Amask};
  return true;
}

bool same(const PixelFormat& a, const PixelFormat& b) {
  return a.red_shift == b.red_shift && a.green_shift == b.green_shift &&
         a.blue_shift == b.blue_shift && a.opaque == b.opaque;
}

}  // namespace

Window::Window(bool whole_scales) : whole_only_(whole_scales), staging_(kPixels, 0) {}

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
  converter_ = PresentConverter();  // nothing shown yet: black
  surface_ = nullptr;
  format_ = nullptr;
  if (!fetch_surface() && surface_ == nullptr) {
    error = std::string("cannot draw in the window: ") + SDL_GetError();
    close();
    return false;
  }
  repaint();
  return true;
}

void Window::close() {
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  window_ = nullptr;
  full_screen_ = FullScreen{};
  surface_ = nullptr;
  format_ = nullptr;
  surface_w_ = surface_h_ = 0;
}

bool Window::fetch_surface() {
  SDL_Surface* s = SDL_GetWindowSurface(window_);
  if (s == nullptr) {
    surface_ = nullptr;
    return false;
  }
  const bool fresh =
      s != surface_ || s->w != surface_w_ || s->h != surface_h_ || s->format != format_;
  surface_ = s;
  format_ = s->format;
  surface_w_ = s->w;
  surface_h_ = s->h;
  if (fresh) {
    const Layout l = layout();
    const int scale = l.w / kScreenWidth;
    const bool whole = scale >= 1 && l.w == kScreenWidth * scale && l.h == kScreenHeight * scale;
    PixelFormat format = kXrgb;  // the staging buffer's
    const bool words = direct_format(*s, format);
    direct_ = whole && words;
    spread_ = !whole && words;
    if (spread_) scaler_.set_size(l.w, l.h);
    if (!same(format, converter_.format())) converter_.set_format(format);
  }
  return fresh;
}

Layout Window::layout() const {
  return layout_in(surface_w_, surface_h_);
}

WindowPlan Window::plan_in(int w, int h) const {
  return plan_window(w, h, band_blocks_, full_screen_.on(), whole_only_);
}

bool Window::lock(Target& target) {
  if (!direct_) {
    target = Target{staging_.data(), static_cast<size_t>(kScreenWidth), 1};
    return true;
  }
  if (SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) != 0) return false;
  const Layout l = layout();
  const auto pitch = static_cast<size_t>(surface_->pitch) / 4;
  auto* base = static_cast<uint32_t*>(surface_->pixels);
  target = Target{base + static_cast<size_t>(l.y) * pitch + static_cast<size_t>(l.x), pitch,
                  l.w / kScreenWidth};
  return true;
}

void Window::unlock() {
  if (direct_ && SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
}

void Window::present(const Screen& screen) {
  if (window_ == nullptr) return;
  // A new framebuffer holds nothing yet: black margins and every row.
  const bool fresh = fetch_surface();
  if (surface_ == nullptr) return;
  if (fresh) {
    SDL_FillRect(surface_, nullptr, SDL_MapRGB(surface_->format, 0, 0, 0));
    converter_.invalidate();
  }
  Target target{};
  if (!lock(target)) {
    converter_.invalidate();  // the marked rows are not drawn: all of them next time
    return;
  }
  // One band from the first changed row to the last: the rows between cost a
  // little conversion, far less than a request to the display server per run.
  const RowBand band = converter_.convert(screen, target.pixels, target.pitch, target.scale);
  unlock();
  if (band.empty() && !fresh) return;
  std::vector<SDL_Rect> rects;
  if (spread_) {
    const SDL_Rect drawn =
        fresh ? spread_staging(0, kScreenHeight) : spread_staging(band.first, band.end);
    if (drawn.h > 0) rects.push_back(drawn);
  } else if (!direct_) {
    rects.push_back(blit_staging());
  } else {
    const Layout l = layout();
    rects.push_back(SDL_Rect{l.x, l.y + band.first * target.scale, l.w,
                             (band.end - band.first) * target.scale});
  }
  // The rows drawn may have covered a mark.
  draw_overlay(true, fresh, rects);
  if (fresh) {
    SDL_UpdateWindowSurface(window_);
  } else if (!rects.empty()) {
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
  }
}

void Window::repaint() {
  if (window_ == nullptr) return;
  fetch_surface();
  if (surface_ == nullptr) return;
  SDL_FillRect(surface_, nullptr, SDL_MapRGB(surface_->format, 0, 0, 0));
  Target target{};
  if (lock(target)) {
    converter_.redraw(target.pixels, target.pitch, target.scale);
    unlock();
    if (spread_) {
      spread_staging(0, kScreenHeight);
    } else if (!direct_) {
      blit_staging();
    }
  }
  std::vector<SDL_Rect> rects;
  draw_overlay(true, true, rects);
  SDL_UpdateWindowSurface(window_);
}

void Window::draw_overlay(bool marks, bool band, std::vector<SDL_Rect>& rects) {
  if (band_blocks_ == 0 || surface_ == nullptr || surface_->format->BytesPerPixel != 4) return;
  if (SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) != 0) return;
  const Pixels out{static_cast<uint32_t*>(surface_->pixels),
                   static_cast<size_t>(surface_->pitch) / 4, surface_->w, surface_->h};
  const SDL_PixelFormat* f = surface_->format;
  const OverlayColours colours{SDL_MapRGB(f, kMarkColour.r, kMarkColour.g, kMarkColour.b),
                               SDL_MapRGB(f, kReadoutColour.r, kReadoutColour.g, kReadoutColour.b),
                               SDL_MapRGB(f, 0, 0, 0)};
  const WindowPlan plan = plan_in(surface_w_, surface_h_);
  for (size_t i = 0; marks && i < marks_.size(); ++i) {
    draw_mark(out, plan.picture, marks_[i], colours.mark);
    const Layout box = mark_box(plan.picture, marks_[i]);
    if (box.w > 0) rects.push_back(SDL_Rect{box.x, box.y, box.w, box.h});
  }
  if (band && !plan.band.empty()) {
    draw_band(out, plan.band, band_text_, colours);
    const Layout& a = plan.band.area;
    rects.push_back(SDL_Rect{a.x, a.y, a.w, a.h});
  }
  if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
}

void Window::show_observers(const std::vector<Mark>& marks, const BandText& text) {
  if (window_ == nullptr) return;
  const int blocks = static_cast<int>(marks.size());
  const bool moved =
      blocks != band_blocks_ || marks.size() != marks_.size() ||
      !std::equal(marks.begin(), marks.end(), marks_.begin(), [](const Mark& a, const Mark& b) {
        return a.x == b.x && a.y == b.y && a.letter == b.letter;
      });
  if (!moved && text == band_text_) return;
  band_text_ = text;
  if (!moved) {
    // Only the readout changed: the band alone is drawn again.
    if (fetch_surface()) {
      repaint();
      return;
    }
    std::vector<SDL_Rect> rects;
    draw_overlay(false, true, rects);
    if (!rects.empty()) {
      SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
    }
    return;
  }
  marks_ = marks;
  if (blocks != band_blocks_) {
    fit_band(blocks);
    band_blocks_ = blocks;
    surface_w_ = surface_h_ = 0;  // the picture's place changed: draw it all anew
  }
  // The old marks are gone only when the picture is drawn again.
  repaint();
}

void Window::fit_band(int blocks) {
  band_fitted_ = false;
  if (full_screen_.on() || (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) != 0) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (band_blocks_ == 0) {
    unbanded_w_ = w;
    unbanded_h_ = h;
  } else if (w != banded_w_ || h != banded_h_) {
    // Resized by the user meanwhile: that size, less the band, is the new base.
    unbanded_w_ = w;
    unbanded_h_ = std::max(h - window_band(w, band_blocks_).area.h, 1);
  }
  int new_w = unbanded_w_, new_h = unbanded_h_;
  if (blocks > 0) {
    new_h += window_band(unbanded_w_, blocks).area.h;
    // Within the display: the picture then gives up a little of its size.
    SDL_Rect usable{0, 0, new_w, new_h};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (SDL_GetDisplayUsableBounds(display, &usable) == 0) {
      int top = 0, left = 0, bottom = 0, right = 0;
      SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right);
      new_h = std::min(new_h, std::max(usable.h - top - bottom, unbanded_h_));
      // Moved up as far as needed for the band to show.
      int x = 0, y = 0;
      SDL_GetWindowPosition(window_, &x, &y);
      const int lowest = usable.y + usable.h - bottom - new_h;
      if (y > lowest) SDL_SetWindowPosition(window_, x, std::max(lowest, usable.y + top));
    }
  }
  SDL_SetWindowSize(window_, new_w, new_h);
  banded_w_ = new_w;
  banded_h_ = new_h;
  band_fitted_ = true;
}

SDL_Rect Window::blit_staging() {
  const Layout l = layout();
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

SDL_Rect Window::spread_staging(int first, int end) {
  const Layout l = layout();
  if (SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) != 0) return SDL_Rect{0, 0, 0, 0};
  const auto pitch = static_cast<size_t>(surface_->pitch) / 4;
  auto* base = static_cast<uint32_t*>(surface_->pixels) + static_cast<size_t>(l.y) * pitch +
               static_cast<size_t>(l.x);
  const OutputRows rows = scaler_.draw(staging_.data(), first, end, base, pitch);
  if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
  return SDL_Rect{l.x, l.y + rows.first, l.w, rows.end - rows.first};
}

void Window::toggle_fullscreen() {
  if (window_ == nullptr) return;
  full_screen_.toggle(window_);
  // A band that came in full screen: the window grows for it now.
  if (!full_screen_.on() && band_blocks_ > 0 && !band_fitted_) {
    const int blocks = band_blocks_;
    band_blocks_ = 0;
    fit_band(blocks);
    band_blocks_ = blocks;
  }
  surface_w_ = surface_h_ = 0;  // the picture's place changed: draw it all anew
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
  return desktop::to_screen(layout_in(w, h), window_x + 0.5, window_y + 0.5);
}

void Window::warp_pointer(int screen_x, int screen_y) {
  if (window_ == nullptr) return;
  int w = kScreenWidth, h = kScreenHeight;
  SDL_GetWindowSize(window_, &w, &h);
  const Layout l = layout_in(w, h);
  SDL_WarpMouseInWindow(window_, l.x + (2 * screen_x + 1) * l.w / (2 * kScreenWidth),
                        l.y + (2 * screen_y + 1) * l.h / (2 * kScreenHeight));
}

}  // namespace platform::desktop
