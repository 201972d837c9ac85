// The observers over the program's own animation: each arrival the machine
// notes against the frames the program drew (its radii, and the outline on the
// screen), for sources at rest, slower and faster than their wave, and
// accelerating; and the worked example's heard ratios.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/animazione.h"
#include "app/fatti.h"
#include "app/stato.h"
#include "graph/colori.h"
#include "mouse/mouse.h"
#include "platform/api/graphics.h"
#include "platform/device/mouse_driver.h"
#include "platform/device/screen.h"
#include "platform/host.h"
#include "platform/machine/clock.h"
#include "platform/machine/observers.h"
#include "platform/machine/power.h"
#include "tests/support/machine_fixture.h"

namespace {

using platform::InputEvent;
using platform::Observer;
using platform::Observers;

// Each frame as the observers were shown it: the screen, and the program's
// fronts at that moment.
struct FrameSeen {
  std::vector<uint8_t> pixels;
  std::vector<onda> fronts;
  uint32_t frame;
};

// A host that keeps every frame shown with the observers, and ends the
// animation with the right button once the program has emitted a given front.
class ObservingHost final : public platform::Host {
 public:
  const char* name() const override { return "observing"; }
  bool open(std::string&) override { return true; }
  void close() override {}
  uint64_t now_ns() override { return now_; }
  void wait_until(uint64_t ns) override { now_ = ns > now_ ? ns : now_; }
  void present(const platform::Screen&) override {}
  void set_pointer_visible(bool) override {}
  void tone(unsigned) override {}

  bool next_event(InputEvent& event) override {
    if (pressed_ || no < stop_at_front) return false;
    pressed_ = true;
    event.type = InputEvent::Type::button_down;
    event.button = platform::kButtonRight;
    return true;
  }

  // The last call for a frame is the one after it was drawn; one before the
  // animation began shows the last one's.
  void show_observers(const Observers& v) override {
    if (!v.animating) return;
    if (!frames.empty() && frames.back().frame > v.frame) frames.clear();
    if (!frames.empty() && frames.back().frame == v.frame) frames.pop_back();
    const platform::Screen& s = platform::screen();
    FrameSeen f{
        std::vector<uint8_t>(s.row(0), s.row(0) + platform::kScreenWidth * platform::kScreenHeight),
        std::vector<onda>(o + 1, o + no + 1), v.frame};
    frames.push_back(std::move(f));
  }

  // Another animation, ended at another front.
  void restart(int16_t front) {
    stop_at_front = front;
    pressed_ = false;
    frames.clear();
  }

  int16_t stop_at_front = 0;
  std::vector<FrameSeen> frames;

 private:
  uint64_t now_ = 0;
  bool pressed_ = false;
};

struct Parameters {
  float velox_s, accel_s, tempo, velox_o;
};

class ObserverArrivalsTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    auto owned = std::make_unique<ObservingHost>();
    host_ = owned.get();
    platform::power_on(std::move(owned), 0, fatti.pixels_per_refresh);
    platform::set_observer_area(fatti.drawing_top_left, fatti.drawing_bottom_right);
    int driver = GRAPHICS_DETECT, mode = 0;
    initgraph(&driver, &mode, "");
    mousereset();
    mostramouse();
  }

  // The animation with these values and observers, until the front given.
  const Observers& animate(const Parameters& p, std::vector<platform::ScreenPoint> at,
                           int16_t stop_at_front) {
    velox_s = p.velox_s;
    accel_s = p.accel_s;
    tempo = p.tempo;
    velox_o = p.velox_o;
    for (const platform::ScreenPoint& q : at) platform::observers_place(q.x, q.y);
    platform::mouse_driver_button(platform::kButtonRight, false);
    no = 0;
    host_->restart(stop_at_front);
    EXPECT_TRUE(run(disegna_onda));
    return platform::observers();
  }

  ObservingHost* host_ = nullptr;
};

int64_t squared(int64_t v) {
  return v * v;
}

// The outline of a circle of radius r about c, on the ray from c through the
// observer: the front-coloured pixel nearest to distance r along it, and its
// distance from c; −1 when none lies within a pixel and a half.
double outline_distance(const std::vector<uint8_t>& pixels, int cx, int cy, const Observer& at,
                        int r) {
  const double dx = at.x - cx, dy = at.y - cy;
  const double length = std::hypot(dx, dy);
  double best = -1, best_miss = 1.5;
  for (double t = r - 2.0; t <= r + 1.0; t += 0.25) {
    const int x = static_cast<int>(std::lround(cx + dx / length * t));
    const int y = static_cast<int>(std::lround(cy + dy / length * t));
    if (x < 24 || x > 616 || y < 124 || y > 456) continue;
    if (pixels[static_cast<size_t>(y) * platform::kScreenWidth + static_cast<size_t>(x)] != kGreen)
      continue;
    const double d = std::hypot(x - cx, y - cy);
    if (std::fabs(d - r) < best_miss) {
      best_miss = std::fabs(d - r);
      best = d;
    }
  }
  return best;
}

// Every arrival against the frames: the front's radius reaches the observer's
// distance at the frame named and not at the one before, its outline on the
// screen lies there (within its one-pixel width), and the front was first
// drawn at the frame named as its emission.
void expect_agrees_with_frames(const Observer& at, const std::vector<FrameSeen>& frames) {
  ASSERT_FALSE(at.arrivals.empty());
  for (const platform::Arrival& a : at.arrivals) {
    SCOPED_TRACE(testing::Message() << "front " << a.front << " at frame " << a.arrived_frame);
    ASSERT_LT(a.arrived_frame, frames.size());
    const FrameSeen& now = frames[a.arrived_frame];
    ASSERT_EQ(now.frame, a.arrived_frame);
    ASSERT_LE(a.front, now.fronts.size());
    const onda& f = now.fronts[a.front - 1];
    const int cx = f.x + 24, cy = 170 + 124;
    EXPECT_EQ(a.centre_x, cx);
    const int64_t distance2 = squared(at.x - cx) + squared(at.y - cy);
    EXPECT_GE(squared(f.r), distance2);
    const double distance = std::sqrt(static_cast<double>(distance2));
    const double outline = outline_distance(now.pixels, cx, cy, at, f.r);
    EXPECT_GE(outline, distance - 1.5) << "the outline falls short";

    EXPECT_LE(a.emitted_frame, a.arrived_frame);
    EXPECT_GE(frames[a.emitted_frame].fronts.size(), a.front);
    if (a.emitted_frame > 0) {
      EXPECT_LT(frames[a.emitted_frame - 1].fronts.size(), a.front);
    }
    if (a.arrived_frame == a.emitted_frame) continue;
    const FrameSeen& before = frames[a.arrived_frame - 1];
    const onda& was = before.fronts[a.front - 1];
    EXPECT_LT(was.r < 0 ? 0 : squared(was.r), distance2);
    if (was.r > 0) {
      const double outline_before = outline_distance(before.pixels, cx, cy, at, was.r);
      EXPECT_LT(outline_before, distance + 0.5) << "the outline was past it a frame before";
    }
  }
}

TEST_F(ObserverArrivalsTest, ArrivalsAgreeWithTheFramesDrawn) {
  struct Case {
    const char* what;
    Parameters p;
    platform::ScreenPoint at;
    int16_t stop_at_front;
  };
  const Case cases[] = {
      {"ahead of a slow source", {1, 0, 1, 2}, {200, 294}, 14},
      {"behind a slow source", {1, 0, 1, 2}, {30, 294}, 12},
      {"off the axis", {1, 0, 1, 2}, {150, 200}, 14},
      {"a source at rest", {0, 0, 1, 2}, {420, 250}, 12},
      {"ahead of a source faster than its wave", {3, 0, 1, 2}, {300, 294}, 12},
      {"an accelerating source", {0, 0.4f, 1, 2}, {200, 294}, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Observers& v = animate(c.p, {c.at}, c.stop_at_front);
    ASSERT_TRUE(v.at[0].placed);
    expect_agrees_with_frames(v.at[0], host_->frames);
    platform::observers_remove();
  }
}

// Ahead of a source faster than its wave the later fronts come first.
TEST_F(ObserverArrivalsTest, FasterThanItsWaveTheFrontsComeInReverse) {
  const Observers& v = animate({3, 0, 1, 2}, {{300, 294}}, 12);
  const std::vector<platform::Arrival>& a = v.at[0].arrivals;
  ASSERT_GE(a.size(), 3u);
  EXPECT_GT(a[0].front, a[1].front);
  platform::HeardInterval heard;
  ASSERT_TRUE(platform::last_interval(v.at[0], heard));
  EXPECT_LT(heard.ratio, 0);
  EXPECT_GT(v.source_step, v.wave_step);
}

// A source at 1 pixel a frame and a wave at 2: twice the emitted frequency
// ahead, two thirds of it behind, once the fronts come at a steady pace.
TEST_F(ObserverArrivalsTest, WorkedExampleHearsTwiceAheadAndTwoThirdsBehind) {
  const Observers& v = animate({1, 0, 1, 2}, {{600, 294}, {30, 294}}, 40);
  platform::HeardInterval ahead, behind;
  ASSERT_TRUE(platform::last_interval(v.at[0], ahead));
  ASSERT_TRUE(platform::last_interval(v.at[1], behind));
  EXPECT_DOUBLE_EQ(ahead.ratio, 2.0);
  EXPECT_DOUBLE_EQ(behind.ratio, 2.0 / 3.0);
  EXPECT_EQ(v.source_step, 1);
  EXPECT_EQ(v.wave_step, 2);
}

// Placed while the fronts are out, an observer hears only what reaches it
// from then on; a third placement moves the nearer of two.
TEST_F(ObserverArrivalsTest, PlacementsAndMoves) {
  platform::observers_place(100, 200);
  platform::observers_place(500, 200);
  platform::observers_place(480, 210);
  const Observers& v = platform::observers();
  EXPECT_EQ(v.at[0].x, 100);
  EXPECT_EQ(v.at[1].x, 480);
  platform::observers_place(10, 10);  // outside the drawing panel: ignored
  EXPECT_EQ(v.at[0].x, 100);
  platform::observers_remove();
  EXPECT_FALSE(v.any_placed());
}

}  // namespace
