#include "platform/hosts/desktop/window_plan.h"

#include <algorithm>

#include "platform/device/screen.h"

namespace platform::desktop {
namespace {

// As large as 4:3 allows, or at the largest whole scale.
Layout picture_in(int w, int h, bool whole_only) {
  return whole_only ? layout_for(w, h) : filling_layout(w, h);
}

}  // namespace

int band_rows(int columns, int blocks) {
  if (blocks <= 0) return 0;
  const int per_column = (blocks + columns - 1) / columns;
  return per_column * kBlockRows + 1;
}

BandPlace window_band(int w, int blocks) {
  BandPlace band;
  if (blocks <= 0) return band;
  // The text grows with the picture, half as fast: readable beside a large
  // picture without taking its room.
  band.text_scale = std::max(1, w / kScreenWidth / 2);
  const int column_w = kBandColumnChars * kGlyphWidth * band.text_scale;
  band.columns = std::clamp(w / column_w, 1, blocks);
  band.area.w = std::max(w, 0);
  band.area.h = band_rows(band.columns, blocks) * kGlyphHeight * band.text_scale;
  return band;
}

WindowPlan plan_window(int w, int h, int blocks, bool full_screen, bool whole_only) {
  WindowPlan plan;
  if (blocks <= 0) {
    plan.picture = picture_in(w, h, whole_only);
    return plan;
  }
  if (full_screen) {
    // The picture keeps its size; the band takes the wider margin, if any.
    plan.picture = picture_in(w, h, whole_only);
    const Layout& p = plan.picture;
    const int right = w - (p.x + p.w), bottom = h - (p.y + p.h);
    BandPlace& band = plan.band;
    if (right >= bottom && right >= kGlyphWidth) {
      band.area = Layout{p.x + p.w, 0, right, h};
    } else if (bottom >= kGlyphHeight) {
      band.area = Layout{0, p.y + p.h, w, bottom};
    }
    band.columns = std::clamp(band.area.w / (kBandColumnChars * kGlyphWidth), 1, blocks);
    return plan;
  }
  // A window: the band under the picture, or beside it when that leaves the
  // picture larger (a wide window), the two centred together. The band never
  // takes more than half the height.
  plan.band = window_band(w, blocks);
  plan.band.area.h = std::min(plan.band.area.h, h / 2);
  const int rest = h - plan.band.area.h;
  plan.picture = picture_in(w, rest, whole_only);
  const int top = (rest - plan.picture.h) / 2;
  plan.picture.y = top;
  plan.band.area.y = top + plan.picture.h;

  const int side = kBandColumnChars * kGlyphWidth * plan.band.text_scale;
  if (w - side > 0) {
    const Layout beside = picture_in(w - side, h, whole_only);
    if (beside.h > plan.picture.h) {
      const int left = (w - beside.w - side) / 2;
      plan.picture = Layout{left, beside.y, beside.w, beside.h};
      plan.band.area = Layout{left + beside.w, beside.y, side, beside.h};
      plan.band.columns = 1;
    }
  }
  return plan;
}

}  // namespace platform::desktop
