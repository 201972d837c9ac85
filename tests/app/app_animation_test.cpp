// The animation run in-process: the fronts, the source and the screen at the
// moment the right button ends a run, and the run's frame around them.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "app/animazione.h"
#include "app/stato.h"
#include "mouse/mouse.h"
#include "platform/api/graphics.h"
#include "platform/device/mouse_driver.h"
#include "platform/device/screen.h"
#include "platform/host.h"
#include "platform/machine/clock.h"
#include "platform/machine/power.h"
#include "tests/support/machine_fixture.h"

// Found by argument lookup, so they stand beside onda in the global namespace.
inline bool operator==(const onda& a, const onda& b) {
  return a.x == b.x && a.r == b.r;
}

inline void PrintTo(const onda& f, std::ostream* os) {
  *os << "(x " << f.x << ", r " << f.r << ")";
}

namespace {

using platform::InputEvent;

// A host whose input events wait for a condition on the program's state rather
// than for a time, so that a run can be stopped at an exact emission or frame.
class TriggerHost final : public platform::Host {
 public:
  struct Step {
    std::function<bool()> when;
    InputEvent event;
  };

  const char* name() const override { return "trigger"; }
  bool open(std::string&) override { return true; }
  void close() override {}
  uint64_t now_ns() override { return now_; }
  void wait_until(uint64_t ns) override { now_ = ns > now_ ? ns : now_; }
  void present(const platform::Screen&) override {}
  void set_pointer_visible(bool) override {}
  void tone(unsigned) override {}

  bool next_event(InputEvent& event) override {
    ++polls;
    if (on_poll) on_poll();
    if (steps.empty() || !steps.front().when()) return false;
    event = steps.front().event;
    steps.pop_front();
    return true;
  }

  std::deque<Step> steps;
  std::function<void()> on_poll;
  uint64_t polls = 0;

 private:
  uint64_t now_ = 0;
};

InputEvent button(uint8_t which, bool down) {
  InputEvent e;
  e.type = down ? InputEvent::Type::button_down : InputEvent::Type::button_up;
  e.button = which;
  return e;
}

const InputEvent kRightDown = button(platform::kButtonRight, true);
const InputEvent kRightUp = button(platform::kButtonRight, false);
const InputEvent kLeftDown = button(platform::kButtonLeft, true);
const InputEvent kLeftUp = button(platform::kButtonLeft, false);

std::function<bool()> at_wave(int16_t n) {
  return [n] { return no == n; };
}

struct Parameters {
  float velox_s, accel_s, tempo, velox_o;
};

class AnimationTest : public MachineTest {
 protected:
  // The machine again on a trigger host, graphics started and the pointer
  // shown, as the main loop leaves it.
  void SetUp() override {
    MachineTest::SetUp();
    auto owned = std::make_unique<TriggerHost>();
    host_ = owned.get();
    platform::power_on(std::move(owned));
    platform::set_speed(0);
    int driver = GRAPHICS_DETECT, mode = 0;
    initgraph(&driver, &mode, "");
    mousereset();
    mostramouse();
    no = 0;
  }

  void set(const Parameters& p) {
    velox_s = p.velox_s;
    accel_s = p.accel_s;
    tempo = p.tempo;
    velox_o = p.velox_o;
  }

  // Runs the action with the right button pressed once the given wave has been
  // emitted, so the run ends before that wave's first frame is drawn.
  void run_until_wave(const Parameters& p, int16_t wave) {
    platform::mouse_driver_button(platform::kButtonRight, false);
    no = 0;
    host_->steps.clear();
    set(p);
    host_->steps.push_back({at_wave(wave), kRightDown});
    ASSERT_TRUE(run(disegna_onda));
  }

  std::vector<onda> fronts() const { return std::vector<onda>(o + 1, o + no + 1); }

  // The viewport's pixels, as a frame of the run leaves them.
  std::vector<uint8_t> viewport_pixels() const {
    std::vector<uint8_t> v;
    for (int y = 124; y <= 456; ++y)
      for (int x = 24; x <= 616; ++x) v.push_back(pixel(x, y));
    return v;
  }

  TriggerHost* host_ = nullptr;
};

TEST_F(AnimationTest, StillSourceAfterThreeIntervals) {
  run_until_wave({0, 0, 1, 2}, 4);
  EXPECT_EQ(fronts(), (std::vector<onda>{{300, 60}, {300, 40}, {300, 20}, {300, 0}}));
  EXPECT_EQ(sx, 300);
}

TEST_F(AnimationTest, MovingSourceAfterThreeFrames) {
  run_until_wave({2, 0, 0, 3}, 4);
  EXPECT_EQ(fronts(), (std::vector<onda>{{25, 9}, {27, 6}, {29, 3}, {31, 0}}));
  EXPECT_EQ(sx, 31);
}

// The screen of the last frame drawn, pixel by pixel, against a scene drawn from
// the expected fronts; the panel's frame around the viewport stays intact.
TEST_F(AnimationTest, FrameShowsSourceAndFrontsOnBlack) {
  run_until_wave({2, 0, 0, 3}, 4);
  const std::vector<uint8_t> shown = viewport_pixels();
  EXPECT_EQ(pixel(24 + 31, 124 + 170), 6);  // the source, one move ahead
  EXPECT_EQ(pixel(24 + 25 + 9, 124 + 170), 8);
  EXPECT_EQ(pixel(24 + 25, 124 + 170 - 9), 8);
  EXPECT_EQ(pixel(20, 300), pixel(20, 130));  // frame of the drawing panel

  setviewport(24, 124, 616, 456, 1);
  setfillstyle(FILL_SOLID, 0);
  bar(0, 0, 592, 332);
  putpixel(31, 170, 6);
  setcolor(8);
  const onda expected[] = {{29, 3}, {27, 6}, {25, 9}};
  for (const onda& f : expected) circle(f.x, 170, f.r);
  setviewport(0, 0, 639, 479, 1);
  EXPECT_TRUE(shown == viewport_pixels());
}

// Truncation toward zero moves the source, or keeps it in place.
TEST_F(AnimationTest, SourcePositionsTruncateTowardZero) {
  struct Case {
    Parameters p;
    int16_t stop_wave;
    std::vector<int16_t> centres;  // of the fronts, oldest first
    int16_t sx;
  };
  std::vector<int16_t> walk;  // -0.5: one pixel left per frame, then rests at 0
  for (int k = 0; k < 30; ++k) walk.push_back(static_cast<int16_t>(k < 25 ? 25 - k : 0));
  const Case cases[] = {
      {{0.5f, 0, 0, 0}, 4, {25, 25, 25, 25}, 25}, {{-0.5f, 0, 0, 0}, 30, walk, 0},
      {{0, -1, 0, 0}, 2, {300, 299}, 299},     // 299.9 truncates to 299
      {{0, -0.5f, 0, 0}, 2, {300, 299}, 299},  // moving variant from 300
      {{0, 0.5f, 0, 0}, 3, {25, 25, 25}, 25},  // 25.05, 25.1: no move yet
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "velox_s " << c.p.velox_s << " accel_s " << c.p.accel_s);
    run_until_wave(c.p, c.stop_wave);
    std::vector<int16_t> centres;
    for (const onda& f : fronts()) centres.push_back(f.x);
    EXPECT_EQ(centres, c.centres);
    EXPECT_EQ(sx, c.sx);
  }
}

// Radii after two intervals of four frames (tempo 0.3), still source.
TEST_F(AnimationTest, RadiiGrowByTheTruncatedSum) {
  struct Case {
    float velox_o;
    int16_t older, newer;
  };
  const Case cases[] = {
      {0.5f, 0, 0},
      {1.9f, 8, 4},
      {2.0f, 16, 8},
      {-1.0f, -8, -4},  // negative radii draw nothing
      {30000.0f, static_cast<int16_t>(30000 * 8 % 65536 - 65536), static_cast<int16_t>(-11072)},
      {-1e30f, 0, 0},  // beyond the conversion's range: indefinite, low bits 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "velox_o " << c.velox_o);
    run_until_wave({0, 0, 0.3f, c.velox_o}, 3);
    ASSERT_EQ(no, 3);
    EXPECT_EQ(o[1].r, c.older);
    EXPECT_EQ(o[2].r, c.newer);
  }
}

TEST_F(AnimationTest, NegativeRadiiLeaveOnlyTheSource) {
  run_until_wave({0, 0, 0.3f, -1}, 3);
  int lit = 0;
  for (int y = 124; y <= 456; ++y)
    for (int x = 24; x <= 616; ++x) lit += pixel(x, y) != 0;
  EXPECT_EQ(lit, 1);
  EXPECT_EQ(pixel(324, 294), 6);
}

// With no frame in an interval the count climbs to the wave limit and the run
// ends by itself; the table holds every front.
TEST_F(AnimationTest, NegativeTempoClimbsToTheWaveLimit) {
  for (const Parameters& p : {Parameters{0, 0, -1, 2}, Parameters{3, 0, -1, 2}}) {
    set(p);
    ASSERT_TRUE(run(disegna_onda));
    EXPECT_EQ(no, limite_onde);
    const int16_t start = p.velox_s == 0 ? 300 : 25;
    EXPECT_EQ(o[limite_onde].x, start);
    EXPECT_EQ(o[1].r, 0);
    EXPECT_EQ(o[limite_onde].r, 0);
  }
}

TEST_F(AnimationTest, WholeRunReachesTheLimitWithEveryFront) {
  set({1, 0, 0, 1});
  ASSERT_TRUE(run(disegna_onda));
  ASSERT_EQ(no, limite_onde);
  for (int16_t k = 1; k <= limite_onde; ++k) {
    ASSERT_EQ(o[k].x, 24 + k) << k;
    ASSERT_EQ(o[k].r, limite_onde + 1 - k) << k;
  }
  EXPECT_EQ(sx, 525);
}

// The right button already held: the first count is written, no frame is
// drawn, and the run ends after its two waits.
TEST_F(AnimationTest, RightButtonHeldFromTheStart) {
  set({0, 0, 1, 2});
  host_->steps.push_back({[] { return true; }, kRightDown});
  bool count_shown = false;
  host_->on_poll = [&] {
    if (no == 1 && !count_shown) count_shown = cells_show(61, 6, "Onde: 1");
  };
  const uint64_t start = platform::emulated_ns();
  ASSERT_TRUE(run(disegna_onda));
  EXPECT_EQ(no, 1);
  EXPECT_TRUE(count_shown);
  EXPECT_GE(platform::emulated_ns() - start, 750'000'000u);
  for (int y = 124; y <= 456; ++y)
    for (int x = 24; x <= 616; ++x) ASSERT_EQ(pixel(x, y), 0) << x << "," << y;
}

TEST_F(AnimationTest, BothButtonsHeldAreNotTheRightButton) {
  set({0, 0, 0, 1});
  host_->steps.push_back({at_wave(1), kLeftDown});
  host_->steps.push_back({at_wave(1), kRightDown});
  host_->steps.push_back({at_wave(5), kLeftUp});  // right alone from here
  ASSERT_TRUE(run(disegna_onda));
  EXPECT_EQ(no, 5);
  EXPECT_EQ(o[1].r, 4);
}

// A frame that sees the right button leaves its interval; released before the
// test after the interval, the run goes on.
TEST_F(AnimationTest, RightButtonReleasedBeforeTheIntervalEnds) {
  set({0, 0, 0.1f, 1});  // two frames an interval
  uint64_t pressed_at = 0;
  host_->steps.push_back({[&] { return no == 2 && (pressed_at = host_->polls); }, kRightDown});
  host_->steps.push_back({[&] { return host_->polls == pressed_at + 1; }, kRightUp});
  host_->steps.push_back({at_wave(4), kRightDown});
  ASSERT_TRUE(run(disegna_onda));
  EXPECT_EQ(fronts(), (std::vector<onda>{{300, 4}, {300, 2}, {300, 2}, {300, 0}}));
}

// The pointer stays hidden for the whole run; afterwards the pointer is shown,
// the whole screen is the viewport again and the counter panel is empty.
TEST_F(AnimationTest, RunEndRestoresPointerViewportAndCounter) {
  set({2, 0, 0, 3});
  bool ever_visible = false;
  host_->on_poll = [&] { ever_visible |= platform::mouse_driver_pointer_visible(); };
  host_->steps.push_back({at_wave(6), kRightDown});
  ASSERT_TRUE(run(disegna_onda));
  EXPECT_FALSE(ever_visible);
  EXPECT_TRUE(platform::mouse_driver_pointer_visible());
  const platform::Viewport v = platform::current_viewport();
  EXPECT_EQ(v.left, 0);
  EXPECT_EQ(v.top, 0);
  EXPECT_EQ(v.right, 639);
  EXPECT_EQ(v.bottom, 479);
  EXPECT_TRUE(v.clip);
  for (int y = 73; y <= 97; ++y)
    for (int x = 473; x <= 617; ++x) ASSERT_EQ(pixel(x, y), 0) << x << "," << y;
}

}  // namespace
