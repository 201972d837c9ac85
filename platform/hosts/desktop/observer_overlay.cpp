#include "platform/hosts/desktop/observer_overlay.h"

#include <algorithm>

#include "platform/device/cp437.h"
#include "platform/device/fonts.h"
#include "platform/device/screen.h"
#include "platform/hosts/shared/observer_readout.h"

namespace platform::desktop {
namespace {

// The mark in screen pixels: the ring's radius, and the letter's offsets.
constexpr int kRingRadius = 5;

struct MarkGeometry {
  int cx, cy, scale, radius;
};

MarkGeometry geometry(const Layout& picture, const Mark& mark) {
  const int scale = std::max(1, picture.h / kScreenHeight);
  // The centre of the output pixels that show the observer's screen pixel.
  const int cx = picture.x + static_cast<int>((2 * int64_t{mark.x} + 1) * picture.w /
                                              (2 * int64_t{kScreenWidth}));
  const int cy = picture.y + static_cast<int>((2 * int64_t{mark.y} + 1) * picture.h /
                                              (2 * int64_t{kScreenHeight}));
  return {cx, cy, scale, kRingRadius * scale};
}

Layout intersect(const Layout& a, const Layout& b) {
  const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
  const int right = std::min(a.x + a.w, b.x + b.w), bottom = std::min(a.y + a.h, b.y + b.h);
  if (right <= left || bottom <= top) return Layout{};
  return Layout{left, top, right - left, bottom - top};
}

void put(const Pixels& out, const Layout& clip, int x, int y, uint32_t colour) {
  if (x < clip.x || y < clip.y || x >= clip.x + clip.w || y >= clip.y + clip.h) return;
  out.data[static_cast<size_t>(y) * out.pitch + static_cast<size_t>(x)] = colour;
}

// One glyph of rows × 8 bits, each bit a scale × scale square, clipped.
template <size_t Rows>
void glyph(const Pixels& out, const Layout& clip, int x, int y, const uint8_t (&rows)[Rows],
           int scale, uint32_t colour) {
  for (size_t r = 0; r < Rows; ++r) {
    for (int b = 0; b < 8; ++b) {
      if ((rows[r] & (0x80u >> b)) == 0) continue;
      for (int i = 0; i < scale; ++i) {
        for (int j = 0; j < scale; ++j) {
          put(out, clip, x + b * scale + j, y + static_cast<int>(r) * scale + i, colour);
        }
      }
    }
  }
}

void text(const Pixels& out, const Layout& clip, int x, int y, const std::string& cp437, int scale,
          uint32_t colour) {
  for (size_t i = 0; i < cp437.size(); ++i) {
    glyph(out, clip, x + static_cast<int>(i) * kGlyphWidth * scale, y,
          kFont8x16[static_cast<uint8_t>(cp437[i])], scale, colour);
  }
}

Layout whole(const Pixels& out) {
  return Layout{0, 0, out.w, out.h};
}

}  // namespace

std::vector<Mark> marks_of(const Observers& v) {
  std::vector<Mark> marks;
  for (size_t i = 0; i < v.at.size(); ++i) {
    if (v.at[i].placed) marks.push_back(Mark{v.at[i].x, v.at[i].y, Observers::kNames[i]});
  }
  return marks;
}

Layout mark_box(const Layout& picture, const Mark& mark) {
  const MarkGeometry g = geometry(picture, mark);
  const int s = g.scale;
  const Layout box{g.cx - g.radius - s, g.cy - g.radius - 4 * s, 2 * g.radius + 11 * s,
                   2 * g.radius + 5 * s + 1};
  return intersect(box, picture);
}

void draw_mark(const Pixels& out, const Layout& picture, const Mark& mark, uint32_t colour) {
  const MarkGeometry g = geometry(picture, mark);
  const Layout clip = intersect(mark_box(picture, mark), whole(out));
  const int s = g.scale;
  // A ring s pixels thick: the points whose distance from the centre is
  // within half a thickness of the radius.
  const int64_t inner = int64_t{2 * g.radius - s} * (2 * g.radius - s);
  const int64_t outer = int64_t{2 * g.radius + s} * (2 * g.radius + s);
  for (int y = clip.y; y < clip.y + clip.h; ++y) {
    for (int x = clip.x; x < clip.x + clip.w; ++x) {
      const int64_t dx = 2 * int64_t{x - g.cx}, dy = 2 * int64_t{y - g.cy};
      const int64_t d = dx * dx + dy * dy;
      if (d >= inner && d <= outer) put(out, clip, x, y, colour);
    }
  }
  glyph(out, clip, g.cx + g.radius + 2 * s, g.cy - g.radius - 4 * s,
        kFont8x8[static_cast<uint8_t>(mark.letter)], s, colour);
}

BandText band_text(const Observers& v) {
  BandText out;
  size_t block_lines = 0;
  for (size_t i = 0; i < v.at.size(); ++i) {
    if (!v.at[i].placed) continue;
    // One observer alone, without the speeds' line that follows them all.
    Observers one = v;
    one.animating = false;
    for (size_t j = 0; j < one.at.size(); ++j) one.at[j].placed = j == i;
    std::vector<std::string> lines = readout_lines(one, kArrivalsShown);
    for (std::string& line : lines) line = utf8_to_cp437(line);
    block_lines += lines.size();
    out.blocks.push_back(std::move(lines));
  }
  const std::vector<std::string> all = readout_lines(v, kArrivalsShown);
  if (all.size() > block_lines) out.footer = utf8_to_cp437(all.back());
  return out;
}

std::vector<std::string> wrapped(const std::vector<std::string>& lines, size_t chars) {
  std::vector<std::string> out;
  if (chars < 2) return out;
  for (const std::string& line : lines) {
    std::string rest = line;
    bool first = true;
    for (;;) {
      if (!first) rest = " " + rest;
      if (rest.size() <= chars) {
        out.push_back(rest);
        break;
      }
      // The last blank that leaves a line within chars, past the leading one.
      size_t cut = rest.rfind(' ', chars);
      if (cut == std::string::npos || cut <= 1) cut = chars;
      out.push_back(rest.substr(0, cut));
      rest = rest.substr(cut);
      const size_t start = rest.find_first_not_of(' ');
      if (start == std::string::npos) break;
      rest = rest.substr(start);
      first = false;
    }
  }
  return out;
}

void draw_band(const Pixels& out, const BandPlace& band, const BandText& t,
               const OverlayColours& colours) {
  const Layout clip = intersect(band.area, whole(out));
  for (int y = clip.y; y < clip.y + clip.h; ++y) {
    std::fill_n(out.data + static_cast<size_t>(y) * out.pitch + static_cast<size_t>(clip.x),
                static_cast<size_t>(clip.w), colours.background);
  }
  if (clip.w <= 0 || t.blocks.empty()) return;
  const int s = band.text_scale;
  const int glyph_w = kGlyphWidth * s, glyph_h = kGlyphHeight * s;
  const int columns = std::clamp(band.columns, 1, static_cast<int>(t.blocks.size()));
  // Columns of full lines centred in the area when they fit, else as wide as it.
  const int column_w = std::min(band.area.w / columns, kBandColumnChars * glyph_w);
  const size_t chars = static_cast<size_t>(std::max(column_w / glyph_w, 0));
  const int left = band.area.x + (band.area.w - column_w * columns) / 2;
  int bottom = band.area.y;
  for (int c = 0; c < columns; ++c) {
    int y = band.area.y;
    for (size_t b = static_cast<size_t>(c); b < t.blocks.size();
         b += static_cast<size_t>(columns)) {
      bool heading = true;
      for (const std::string& line : wrapped(t.blocks[b], chars)) {
        text(out, clip, left + c * column_w, y, line, s, heading ? colours.mark : colours.text);
        heading = false;
        y += glyph_h;
      }
    }
    bottom = std::max(bottom, y);
  }
  if (t.footer.empty()) return;
  for (const std::string& line : wrapped({t.footer}, chars)) {
    text(out, clip, left, bottom, line, s, colours.text);
    bottom += glyph_h;
  }
}

}  // namespace platform::desktop
