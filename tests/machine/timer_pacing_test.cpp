// The device's pacing in emulated time: what drawing costs, when frames are
// shown, how input reaches the devices and how an idle poll yields.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/api/console.h"
#include "platform/api/graphics.h"
#include "platform/api/mouse_interrupt.h"
#include "platform/device/keyboard.h"
#include "platform/hosts/headless/headless_host.h"
#include "platform/machine/clock.h"
#include "platform/machine/front_panel.h"
#include "platform/machine/poll.h"
#include "platform/machine/power.h"
#include "platform/machine/scripts/script.h"
#include "tests/support/machine_fixture.h"

namespace {

using platform::emulated_ns;
using platform::frames_shown;
using platform::kRefreshNs;
using platform::poll_point;

constexpr uint64_t kMs = 1'000'000;

class PacingTest : public MachineTest {
 protected:
  // Start-up drawing charged and shown, so each test starts from a quiet screen.
  void settle() {
    poll_point();
    poll_point();
  }

  void clear_animation_viewport() {
    setfillstyle(FILL_SOLID, 8);
    bar(24, 124, 616, 456);  // 593 × 333 pixels
  }

  uint16_t button_status() {
    platform::MouseRegisters regs;
    regs.ax = 3;
    platform::mouse_interrupt(regs);
    return regs.bx;
  }
};

TEST_F(PacingTest, ViewportClearCostsOneRefreshDividedBySpeed) {
  struct Case {
    double speed;
    uint64_t cost_ns;
  };
  const Case cases[] = {
      {1, kRefreshNs}, {2, kRefreshNs / 2}, {0.5, 2 * kRefreshNs}, {4, kRefreshNs / 4}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    platform::set_speed(c.speed);
    settle();
    const uint64_t before = emulated_ns();
    clear_animation_viewport();
    poll_point();
    // Within the nanosecond that a fraction carried from the case before adds.
    EXPECT_NEAR(static_cast<double>(emulated_ns() - before), static_cast<double>(c.cost_ns), 1);
    EXPECT_EQ(headless().now_ns(), emulated_ns()) << "the host caught up";
  }
}

// The pace is the program's, given at power-on: that many pixels cost one
// refresh; none given, drawing costs nothing.
TEST_F(PacingTest, ThePaceGivenAtPowerOnSetsWhatDrawingCosts) {
  struct Case {
    uint64_t pixels_per_refresh;
    uint64_t cost_ns;
  };
  constexpr uint64_t kScreen = 640 * 480;
  const Case cases[] = {{kScreen, kRefreshNs}, {kScreen / 4, 4 * kRefreshNs}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pixels_per_refresh);
    closegraph();
    platform::power_on(std::make_unique<platform::HeadlessHost>(), 1, c.pixels_per_refresh);
    int driver = GRAPHICS_DETECT, mode = 0;
    initgraph(&driver, &mode, "");
    settle();
    const uint64_t before = emulated_ns();
    setfillstyle(FILL_SOLID, 8);
    bar(0, 0, 639, 479);
    poll_point();
    EXPECT_EQ(emulated_ns() - before, c.cost_ns);
  }
}

TEST_F(PacingTest, FractionsOfANanosecondAreCarried) {
  platform::set_speed(3);  // a third of a refresh is not whole nanoseconds
  settle();
  const uint64_t before = emulated_ns();
  for (int i = 0; i < 3; ++i) {
    clear_animation_viewport();
    poll_point();
  }
  EXPECT_EQ(emulated_ns() - before, kRefreshNs);
}

TEST_F(PacingTest, SpeedDefaultsToOneAndIsNeverNegative) {
  EXPECT_EQ(platform::speed(), 1);
  platform::set_speed(-3);
  EXPECT_EQ(platform::speed(), 0) << "no negative speed";
}

TEST_F(PacingTest, FrameIsShownOnlyAtAPoll) {
  settle();
  const uint64_t shown = frames_shown();
  putpixel(10, 20, 12);
  EXPECT_EQ(frames_shown(), shown);
  EXPECT_EQ(headless().last_shown().pixels[20 * 640 + 10], 0);
  // Far enough from the last present that the next refresh is due.
  platform::advance_to(headless(), emulated_ns() + kRefreshNs);
  poll_point();
  EXPECT_EQ(frames_shown(), shown + 1);
  EXPECT_EQ(headless().last_shown().pixels[20 * 640 + 10], 12);
}

TEST_F(PacingTest, AtMostOnePresentPerRefresh) {
  platform::set_speed(0);  // drawing free: only idle polls move the clock
  settle();
  std::vector<uint64_t> refreshes;
  uint64_t shown = frames_shown();
  for (int ms = 0; ms < 200; ++ms) {
    putpixel(ms, 0, 4);
    poll_point();
    poll_point();  // idle: one millisecond
    if (frames_shown() != shown) {
      shown = frames_shown();
      refreshes.push_back(headless().now_ns() / kRefreshNs);
    }
  }
  ASSERT_GE(refreshes.size(), 11u);
  ASSERT_LE(refreshes.size(), 13u);
  for (size_t i = 1; i < refreshes.size(); ++i) EXPECT_LT(refreshes[i - 1], refreshes[i]);
}

TEST_F(PacingTest, IdlePollYieldsOneMillisecond) {
  settle();
  const uint64_t before = headless().now_ns();
  poll_point();
  EXPECT_EQ(headless().now_ns() - before, kMs);
  EXPECT_EQ(emulated_ns(), headless().now_ns());
}

// A host that comes back late delays the pictures that follow, never the
// machine's time: its clock and the machine's move apart by the lateness, and
// the pacing goes on from there without a burst.
TEST_F(PacingTest, LateHostDelaysWhatFollowsNotTheMachinesTime) {
  settle();
  const uint64_t machine_before = emulated_ns();
  headless().wait_until(headless().now_ns() + 500 * kMs);  // a slow host
  const uint64_t host_now = headless().now_ns();
  clear_animation_viewport();
  poll_point();
  EXPECT_EQ(emulated_ns(), machine_before + kRefreshNs);
  EXPECT_EQ(headless().now_ns(), host_now) << "nothing to wait for: the host is past it";
  clear_animation_viewport();
  poll_point();
  EXPECT_EQ(emulated_ns(), machine_before + 2 * kRefreshNs);
  EXPECT_EQ(headless().now_ns(), host_now + kRefreshNs) << "paced from where the host stood";
}

TEST_F(PacingTest, OneEventPerPoll) {
  script("press left\nrelease left\ntype ab\nwait 1000\n");
  // Each reading of the driver is a poll that takes one event: a press and
  // release both queued still show the button down once.
  EXPECT_EQ(button_status() & 1u, 1u);
  EXPECT_EQ(button_status() & 1u, 0u);
  EXPECT_FALSE(platform::keyboard_waiting());
  poll_point();
  ASSERT_TRUE(platform::keyboard_waiting());
  EXPECT_EQ(platform::keyboard_take(), 'a');
  EXPECT_FALSE(platform::keyboard_waiting());
}

TEST_F(PacingTest, DelayPassesExactlyAndQueuesInputMeanwhile) {
  settle();
  script("wait 30\ntype x\nkey up\nwait 1000\n");
  const uint64_t before = emulated_ns();
  delay(100);
  EXPECT_EQ(emulated_ns() - before, 100 * kMs);
  EXPECT_EQ(headless().now_ns(), emulated_ns());
  const int expected[] = {'x', 0, platform::kScanUp};
  for (int code : expected) {
    ASSERT_TRUE(platform::keyboard_waiting());
    EXPECT_EQ(platform::keyboard_take(), code);
  }
}

TEST_F(PacingTest, DelayChargesTheDrawingBeforeIt) {
  settle();
  const uint64_t before = emulated_ns();
  clear_animation_viewport();
  delay(10);
  EXPECT_EQ(emulated_ns() - before, kRefreshNs + 10 * kMs);
}

TEST_F(PacingTest, PointerVisibilityReachesTheHostAtAPoll) {
  platform::MouseRegisters show;
  show.ax = 1;
  platform::mouse_interrupt(show);
  poll_point();
  EXPECT_TRUE(headless().pointer_visible());
  platform::MouseRegisters hide;
  hide.ax = 2;
  platform::mouse_interrupt(hide);
  poll_point();
  EXPECT_FALSE(headless().pointer_visible());
}

TEST_F(PacingTest, EndOfScriptSwitchesOff) {
  script("wait 5\n");
  EXPECT_FALSE(run([] {
    for (;;) poll_point();
  }));
  EXPECT_GE(headless().now_ns(), 5 * kMs);
  script("end\ntype never\n");
  try {
    poll_point();
    FAIL() << "no switch-off";
  } catch (const platform::PowerOff& off) {
    EXPECT_EQ(off.status, 0);
  }
  EXPECT_FALSE(platform::keyboard_waiting());
}

}  // namespace

// A host that sleeps to the machine's deadline, late by a fixed amount, as a
// window or a tab does.
class SleepingHost final : public platform::Host {
 public:
  explicit SleepingHost(uint64_t late_ns) : late_ns_(late_ns) {}
  const char* name() const override { return "sleeping"; }
  bool open(std::string&) override { return true; }
  void close() override {}
  uint64_t now_ns() override { return now_; }
  void wait_until(uint64_t ns) override { now_ = std::max(now_, ns) + late_ns_; }
  void idle_until(uint64_t ns) override { wait_until(ns == UINT64_MAX ? now_ + 50 * kMs : ns); }
  void present(const platform::Screen&) override {}
  bool next_event(platform::InputEvent&) override { return false; }
  void set_pointer_visible(bool) override {}
  void tone(unsigned) override {}

 private:
  uint64_t now_ = 0;
  uint64_t late_ns_;
};

// A host whose every wait comes back late by less than a refresh, as a
// browser's timers do, keeps the machine's pace: the next wait makes it up,
// and the host's clock never falls further behind. Late by more, each wait
// moves the line between the clocks, and the pictures come that much later.
TEST(LateTimers, LatenessBelowARefreshIsMadeUpBeyondItDelays) {
  struct Case {
    uint64_t late_ns;
    uint64_t behind_at_most_ns, behind_at_least_ns;
  };
  constexpr int kFrames = 100;  // delays of 16 ms, a frame's each
  for (const Case c : {Case{2 * kMs, 2 * kMs, 0}, Case{10 * kMs, 10 * kMs, 0},
                       Case{20 * kMs, UINT64_MAX, kFrames * 20 * kMs}}) {
    auto owned = std::make_unique<SleepingHost>(c.late_ns);
    SleepingHost& host = *owned;
    platform::power_on(std::move(owned));
    const uint64_t lag_before = host.now_ns() - emulated_ns();
    for (int i = 0; i < kFrames; ++i) platform::wait_ms(16);
    const uint64_t behind = host.now_ns() - emulated_ns() - lag_before;
    EXPECT_LE(behind, c.behind_at_most_ns) << "late by " << c.late_ns;
    EXPECT_GE(behind, c.behind_at_least_ns) << "late by " << c.late_ns;
    platform::power_down();
  }
}

// The machine's time when a script's key reaches the program, and the polls
// it took.
struct KeyArrival {
  uint64_t at_ns;
  int polls;
};

KeyArrival key_after_a_wait(std::unique_ptr<platform::Host> host) {
  platform::power_on(std::move(host));
  platform::Script script;
  std::string error;
  EXPECT_TRUE(platform::parse_script("wait 250\nkey up\nwait 1000\n", "s", script, error));
  platform::poll_play(script);
  const uint64_t start = emulated_ns();
  int polls = 0;
  while (!platform::keyboard_waiting() && polls < 1000) {
    poll_point();
    ++polls;
  }
  const KeyArrival arrival{emulated_ns() - start, polls};
  platform::power_down();
  return arrival;
}

// Idle polls while a script waits land the machine's time on the idle step at
// which the script's next line is due: where polls one step apart, as the
// headless host makes them, find it. A host that sleeps to the deadline needs
// one wait for it, and its lateness moves nothing.
TEST(IdleDeadline, AHostSleepsOnceAndTheMachineLandsWhereHeadlessDoes) {
  const KeyArrival headless = key_after_a_wait(std::make_unique<platform::HeadlessHost>());
  const KeyArrival on_time = key_after_a_wait(std::make_unique<SleepingHost>(0));
  const KeyArrival late = key_after_a_wait(std::make_unique<SleepingHost>(3 * kMs));
  EXPECT_EQ(headless.at_ns, 250 * kMs);
  EXPECT_EQ(on_time.at_ns, headless.at_ns);
  EXPECT_EQ(late.at_ns, headless.at_ns);
  EXPECT_GT(headless.polls, 200) << "headless: one step a poll";
  // The reads right after the start, then one wait.
  EXPECT_LE(on_time.polls, 10);
  EXPECT_LE(late.polls, 10);
}

// A host whose waits for input end at a moment of its own, 50.4 ms on, off
// the machine's steps; it counts the sleeps the machine asks of it.
class OwnMomentHost final : public platform::Host {
 public:
  const char* name() const override { return "own moment"; }
  bool open(std::string&) override { return true; }
  void close() override {}
  uint64_t now_ns() override { return now_; }
  void wait_until(uint64_t ns) override {
    if (ns > now_) ++sleeps;
    now_ = std::max(now_, ns);
  }
  void idle_until(uint64_t ns) override {
    now_ = ns == UINT64_MAX ? now_ + 50 * kMs + 400'000 : std::max(now_, ns);
  }
  void present(const platform::Screen&) override {}
  bool next_event(platform::InputEvent&) override { return false; }
  void set_pointer_visible(bool) override {}
  void tone(unsigned) override {}
  int sleeps = 0;

 private:
  uint64_t now_ = 0;
};

// Waiting for input alone, the machine stands at the last whole step the host
// passed: the next poll has nothing to wait out, so a waiting window wakes
// once per wait for input, not twice, and the fractions are made up at the
// next steps, so the machine keeps the host's pace.
TEST(IdleForInput, TheHostsOwnMomentCostsNoSecondWait) {
  auto owned = std::make_unique<OwnMomentHost>();
  OwnMomentHost& host = *owned;
  platform::power_on(std::move(owned));
  platform::set_speed(0);
  for (int i = 0; i < 20; ++i) poll_point();  // the reads right after the start
  const int sleeps = host.sleeps;
  const uint64_t before = emulated_ns(), host_before = host.now_ns();
  for (int i = 0; i < 10; ++i) poll_point();
  EXPECT_EQ(host.sleeps, sleeps);
  const uint64_t machine = emulated_ns() - before, passed = host.now_ns() - host_before;
  EXPECT_EQ(machine % kMs, 0u) << "whole steps";
  EXPECT_LE(machine, passed);
  EXPECT_GT(machine + kMs, passed) << "within a step of the host";
  platform::power_down();
}

// The front panel's calls are requests: nothing changes until the machine's
// next poll, which carries them out, then shows the panel on the host.
TEST_F(PacingTest, PanelRequestsTakeEffectAtTheNextPoll) {
  settle();
  platform::MachinePanel& panel = platform::front_panel();
  panel.change_speed(+1);
  panel.change_speed(+1);
  EXPECT_EQ(platform::speed(), 1) << "not before the poll";
  const uint64_t before = emulated_ns();
  poll_point();
  EXPECT_EQ(platform::speed(), 4);
  EXPECT_EQ(emulated_ns(), before) << "the speed is the poll's event: no idle step";
  panel.change_speed(-1);
  poll_point();
  EXPECT_EQ(platform::speed(), 2);

  // A pause asked for and taken back before the machine saw it is no pause.
  panel.toggle_pause();
  panel.toggle_pause();
  poll_point();
  EXPECT_FALSE(panel.paused());
  platform::set_speed(1);
}
