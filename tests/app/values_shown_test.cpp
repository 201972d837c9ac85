// The program's values as the hosts are shown them: after every entry and
// every change, at the poll after the summary, with whether a script plays;
// and the report itself costs no emulated time.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/fatti.h"
#include "app/parametri.h"
#include "app/stato.h"
#include "platform/api/console.h"
#include "platform/api/graphics.h"
#include "platform/api/values.h"
#include "platform/host.h"
#include "platform/machine/clock.h"
#include "platform/machine/observers.h"
#include "platform/machine/poll.h"
#include "platform/machine/power.h"
#include "platform/machine/scripts/script.h"
#include "tests/support/machine_fixture.h"

namespace {

using platform::ProgramState;
using Values = std::array<float, 4>;

// A host that keeps every program state it is shown.
class StateHost final : public platform::Host {
 public:
  const char* name() const override { return "state"; }
  bool open(std::string&) override { return true; }
  void close() override {}
  uint64_t now_ns() override { return now_; }
  void wait_until(uint64_t ns) override { now_ = ns > now_ ? ns : now_; }
  void present(const platform::Screen&) override { ++presents; }
  bool next_event(platform::InputEvent&) override { return false; }
  void set_pointer_visible(bool) override {}
  void tone(unsigned) override {}
  void show_program_state(const ProgramState& state) override { states.push_back(state); }

  std::vector<ProgramState> states;
  int presents = 0;

 private:
  uint64_t now_ = 0;
};

class ValuesShownTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    auto owned = std::make_unique<StateHost>();
    host_ = owned.get();
    platform::power_on(std::move(owned), 1, fatti.pixels_per_refresh);
    int driver = GRAPHICS_DETECT, mode = 0;
    initgraph(&driver, &mode, "");
    velox_s = accel_s = tempo = velox_o = 0;
  }

  std::vector<Values> values_seen(size_t from = 0) const {
    std::vector<Values> seen;
    for (size_t i = from; i < host_->states.size(); ++i) {
      if (host_->states[i].values_shown) seen.push_back(host_->states[i].values);
    }
    return seen;
  }

  StateHost* host_ = nullptr;
};

TEST_F(ValuesShownTest, EveryEntryAndChangeIsShownWithTheScriptPlaying) {
  script("type 0.1\\n-0.5\\n1e-7\\n20\\n\nwait 1000");
  ASSERT_TRUE(run(nuova_onda));
  ASSERT_TRUE(run([] { delay(1); }));  // the next poll
  // Nothing before the summary: the script's start alone, values not yet shown.
  ASSERT_FALSE(host_->states.empty());
  EXPECT_FALSE(host_->states.front().values_shown);
  EXPECT_TRUE(host_->states.front().script_playing);
  // The wave's 20 is cut to its limit before the summary shows it.
  EXPECT_EQ(values_seen(), (std::vector<Values>{{0.1f, -0.5f, 1e-7f, 10}}));
  EXPECT_TRUE(host_->states.back().script_playing);

  // CAMBIA VALORI: Enter keeps a value; each value's summary is shown.
  const size_t before = host_->states.size();
  script("type \\n\\n3\\n\\n\nwait 1000");
  ASSERT_TRUE(run(cambia_onda));
  ASSERT_TRUE(run([] { delay(1); }));
  EXPECT_EQ(values_seen(before), (std::vector<Values>{{0.1f, -0.5f, 1e-7f, 10},
                                                      {0.1f, -0.5f, 1e-7f, 10},
                                                      {0.1f, -0.5f, 3, 10},
                                                      {0.1f, -0.5f, 3, 10}}));
}

TEST_F(ValuesShownTest, TheReportTakesNoTimeAndWaitsForThePoll) {
  const uint64_t before = platform::emulated_ns();
  const int presents = host_->presents;
  platform::values_shown(1, 2, 3, 4);
  EXPECT_EQ(platform::emulated_ns(), before);
  EXPECT_EQ(host_->presents, presents);
  EXPECT_TRUE(host_->states.empty());
  script("wait 1000");
  ASSERT_TRUE(run([] { delay(1); }));
  EXPECT_EQ(values_seen(), (std::vector<Values>{{1, 2, 3, 4}}));
}

// Placing an observer shows the state again; values taken in the poll where
// the observers' view also changes are shown all the same.
TEST_F(ValuesShownTest, AnObserverPlacedIsShownAndValuesBesideTheObserversChange) {
  platform::set_observer_area(fatti.drawing_top_left, fatti.drawing_bottom_right);
  platform::observers_place(200, 294);
  script("wait 1000");
  ASSERT_TRUE(run([] { delay(1); }));
  ASSERT_EQ(host_->states.size(), 1u);
  EXPECT_FALSE(host_->states[0].values_shown);

  platform::observers_animation_begins();  // the observers' view changes
  platform::values_shown(1, 0, 1, 2);
  ASSERT_TRUE(run([] { delay(1); }));
  EXPECT_EQ(values_seen(), (std::vector<Values>{{1, 0, 1, 2}}));
}

// In a window the machine goes on once a script's lines run out: the hosts
// are told that it no longer plays.
TEST_F(ValuesShownTest, AScriptThatRunsOutStopsPlaying) {
  platform::Script lines;
  std::string error;
  ASSERT_TRUE(platform::parse_script("wait 10", "lesson", lines, error)) << error;
  platform::poll_play(lines, false);
  ASSERT_TRUE(run([] { delay(100); }));
  ASSERT_EQ(host_->states.size(), 2u);
  EXPECT_TRUE(host_->states[0].script_playing);
  EXPECT_FALSE(host_->states[1].script_playing);
  EXPECT_FALSE(host_->states[1].values_shown);
}

}  // namespace
