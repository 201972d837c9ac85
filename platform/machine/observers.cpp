#include "platform/machine/observers.h"

#include <algorithm>
#include <string>

#include "platform/device/word16.h"

namespace platform {
namespace {

// What the machine remembers of each front of the animation beside the frame
// last reported: the frame that first drew it, and whom it has reached.
struct Track {
  uint32_t emitted_frame = 0;
  bool arrived[2] = {false, false};
};

// The last frame's fronts are kept as reported, in the viewport's pixels with
// the viewport's origin, so that a frame with no observer costs one copy.
struct Desk {
  Observers view;
  std::vector<DrawnFront> drawn;
  ScreenPoint origin{0, 0};
  std::vector<Track> fronts;  // one for each of drawn
  bool first_frame_due = false;
  uint64_t origin_ns = 0;
};

ScreenPoint area_top_left{0, 0};
ScreenPoint area_bottom_right{639, 479};
Desk desk_;

int64_t squared_distance(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
  const int64_t dx = int64_t{x1} - x0;
  const int64_t dy = int64_t{y1} - y0;
  return dx * dx + dy * dy;
}

// A front has reached an observer once its radius is the observer's distance
// from its centre or more.
bool reaches(int16_t radius, int64_t distance2) {
  return radius >= 0 && int64_t{radius} * radius >= distance2;
}

// A front's centre in screen pixels.
int16_t centre_of(const DrawnFront& f) {
  return to_signed_word(int32_t{f.x} + desk_.origin.x);
}

// An observer starts listening where it stands: fronts already past it came
// before it was there, and are not its arrivals.
void start_listening(size_t which) {
  Observer& o = desk_.view.at[which];
  o.arrivals.clear();
  for (size_t k = 0; k < desk_.fronts.size(); ++k) {
    const DrawnFront& f = desk_.drawn[k];
    desk_.fronts[k].arrived[which] =
        reaches(f.r, squared_distance(centre_of(f), desk_.view.axis_y, o.x, o.y));
  }
}

void changed() {
  ++desk_.view.changes;
}

}  // namespace

void set_observer_area(ScreenPoint top_left, ScreenPoint bottom_right) {
  area_top_left = top_left;
  area_bottom_right = bottom_right;
}

void observer_area(ScreenPoint& top_left, ScreenPoint& bottom_right) {
  top_left = area_top_left;
  bottom_right = area_bottom_right;
}

bool inside_observer_area(int16_t x, int16_t y) {
  return x >= area_top_left.x && x <= area_bottom_right.x && y >= area_top_left.y &&
         y <= area_bottom_right.y;
}

std::string observer_area_words() {
  return "the drawing panel (" + std::to_string(area_top_left.x) + "," +
         std::to_string(area_top_left.y) + ")-(" + std::to_string(area_bottom_right.x) + "," +
         std::to_string(area_bottom_right.y) + ")";
}

bool observer_points(const std::string& text, std::vector<ScreenPoint>& points) {
  points.clear();
  size_t at = 0;
  const auto skip_blanks = [&] {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  };
  const auto number = [&](int16_t& value) {
    skip_blanks();
    const size_t start = at;
    int32_t n = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - start < 4) {
      n = n * 10 + (text[at] - '0');
      ++at;
    }
    if (at == start || (at < text.size() && text[at] >= '0' && text[at] <= '9')) return false;
    value = static_cast<int16_t>(n);
    skip_blanks();
    return true;
  };
  for (;;) {
    ScreenPoint p;
    if (!number(p.x) || at >= text.size() || text[at] != ',') return false;
    ++at;
    if (!number(p.y) || !inside_observer_area(p.x, p.y)) return false;
    points.push_back(p);
    if (at == text.size()) return true;
    if (text[at] != ';' || points.size() == 2) return false;
    ++at;
  }
}

void observers_power_on() {
  const uint32_t changes = desk_.view.changes;
  desk_ = Desk{};
  desk_.view.changes = changes + 1;
}

// A free place is taken first (A, then B); with both taken, the nearer moves.
void observers_place(int16_t x, int16_t y) {
  if (!inside_observer_area(x, y)) return;
  auto& at = desk_.view.at;
  size_t which = 0;
  if (!at[0].placed) {
    which = 0;
  } else if (!at[1].placed) {
    which = 1;
  } else {
    which =
        squared_distance(at[1].x, at[1].y, x, y) < squared_distance(at[0].x, at[0].y, x, y) ? 1 : 0;
  }
  at[which].placed = true;
  at[which].x = x;
  at[which].y = y;
  start_listening(which);
  changed();
}

void observers_remove() {
  for (Observer& o : desk_.view.at) o = Observer{};
  changed();
}

void observers_animation_begins() {
  desk_.drawn.clear();
  desk_.fronts.clear();
  desk_.first_frame_due = true;
  desk_.view.animating = true;
  desk_.view.frame = 0;
  desk_.view.frame_ns = 0;
  desk_.view.source_step = desk_.view.wave_step = 0;
  for (Observer& o : desk_.view.at) o.arrivals.clear();
  changed();
}

void observers_frame(ScreenPoint origin, int16_t viewport_source_x, int16_t viewport_axis_y,
                     const DrawnFront* fronts, int16_t count, uint64_t now_ns) {
  const auto to_screen = [](int16_t at, int16_t from) {
    return to_signed_word(int32_t{at} + from);
  };
  const int16_t source_x = to_screen(viewport_source_x, origin.x);
  const int16_t axis_y = to_screen(viewport_axis_y, origin.y);
  Observers& v = desk_.view;
  const size_t n = count > 0 ? static_cast<size_t>(count) : 0;
  if (desk_.first_frame_due) {
    desk_.first_frame_due = false;
    desk_.origin_ns = now_ns;
    v.frame = 0;
  } else {
    ++v.frame;
    v.source_step = int32_t{source_x} - v.source_x;
    if (!desk_.drawn.empty() && n > 0) v.wave_step = int32_t{fronts[0].r} - desk_.drawn[0].r;
  }
  v.frame_ns = now_ns >= desk_.origin_ns ? now_ns - desk_.origin_ns : 0;
  v.source_x = source_x;
  v.axis_y = axis_y;

  desk_.origin = origin;
  desk_.drawn.assign(fronts, fronts + n);
  desk_.fronts.resize(std::min(desk_.fronts.size(), n));
  desk_.fronts.resize(n, Track{v.frame, {false, false}});

  if (!v.any_placed()) return;
  for (size_t which = 0; which < v.at.size(); ++which) {
    Observer& o = v.at[which];
    if (!o.placed) continue;
    for (size_t k = 0; k < n; ++k) {
      Track& t = desk_.fronts[k];
      const int16_t centre_x = centre_of(desk_.drawn[k]);
      if (t.arrived[which] ||
          !reaches(desk_.drawn[k].r, squared_distance(centre_x, axis_y, o.x, o.y))) {
        continue;
      }
      t.arrived[which] = true;
      o.arrivals.push_back(
          {static_cast<uint16_t>(k + 1), centre_x, t.emitted_frame, v.frame, v.frame_ns});
    }
  }
  changed();
}

const Observers& observers() {
  return desk_.view;
}

}  // namespace platform
