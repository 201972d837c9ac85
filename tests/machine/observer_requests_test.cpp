// The front panel's observer requests: carried out one a poll, in order, never
// handed to the program, and noted in the input log so that a recording's
// script places and removes them again where they happened.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "platform/api/console.h"
#include "platform/api/graphics.h"
#include "platform/device/keyboard.h"
#include "platform/device/mouse_driver.h"
#include "platform/host.h"
#include "platform/machine/front_panel.h"
#include "platform/machine/observers.h"
#include "platform/machine/poll.h"
#include "platform/machine/power.h"
#include "platform/machine/scripts/script.h"

namespace {

// A host that can record and counts what the machine shows it.
class PanelHost final : public platform::Host {
 public:
  const char* name() const override { return "panel"; }
  bool open(std::string&) override { return true; }
  void close() override {}
  uint64_t now_ns() override { return now_; }
  void wait_until(uint64_t ns) override { now_ = std::max(now_, ns); }
  void idle_until(uint64_t ns) override { wait_until(ns == UINT64_MAX ? now_ + 1'000'000 : ns); }
  void present(const platform::Screen&) override {}
  bool next_event(platform::InputEvent&) override { return false; }
  void set_pointer_visible(bool) override {}
  void tone(unsigned) override {}
  bool records_input() const override { return true; }
  void input_point() override {
    if (at_input_point) at_input_point();
  }
  void show_observers(const platform::Observers& v) override {
    ++shown;
    placed = v.at[0].placed + v.at[1].placed;
  }

  int shown = 0;
  int placed = 0;
  std::function<void()> at_input_point;

 private:
  uint64_t now_ = 0;
};

// The machine on a panel host, graphics started, observers in the program's
// drawing panel.
class ObserverRequests : public ::testing::Test {
 protected:
  void SetUp() override {
    auto owned = std::make_unique<PanelHost>();
    host_ = owned.get();
    platform::power_on(std::move(owned));
    platform::set_observer_area({24, 124}, {616, 456});
    int driver = GRAPHICS_DETECT, mode = 0;
    initgraph(&driver, &mode, "");
  }
  void TearDown() override {
    closegraph();
    platform::power_down();
  }

  PanelHost* host_ = nullptr;
};

TEST_F(ObserverRequests, CarriedOutAtThePollsNotedAndNeverTheProgramsInput) {
  PanelHost& host = *host_;
  platform::FrontPanel& panel = platform::front_panel();

  panel.place_observer(200, 294);
  panel.place_observer(10, 10);  // outside the drawing panel: no request at all
  panel.place_observer(30, 300);
  EXPECT_FALSE(panel.observers().any_placed()) << "a request waits for the next poll";
  delay(5);
  EXPECT_EQ(host.placed, 2);
  EXPECT_FALSE(platform::keyboard_waiting());
  panel.remove_observers();
  delay(5);
  EXPECT_EQ(host.placed, 0);

  const std::string script = panel.recorded_script(0, "r.gif", "");
  EXPECT_NE(script.find("observer 200 294\n"), std::string::npos) << script;
  EXPECT_NE(script.find("observer 30 300\n"), std::string::npos) << script;
  EXPECT_NE(script.find("observer off\n"), std::string::npos) << script;
  EXPECT_EQ(script.find("observer 10 10"), std::string::npos) << script;
  EXPECT_LT(script.find("observer 200 294"), script.find("observer 30 300"));
  EXPECT_LT(script.find("observer 30 300"), script.find("observer off"));
  platform::Script replay;
  std::string error;
  EXPECT_TRUE(platform::parse_script(script, "r.script", replay, error)) << error;
}

// While paused the placements show at once, and the machine's time does not
// move.
TEST_F(ObserverRequests, PlacementsWhilePausedShowAtOnce) {
  PanelHost& host = *host_;
  platform::FrontPanel& panel = platform::front_panel();
  delay(3);
  int step = 0;
  uint64_t paused_at = 0;
  int placed_while_paused = -1;
  host.at_input_point = [&] {
    if (!panel.paused()) return;
    if (step == 0) {
      paused_at = panel.machine_time();
      panel.place_observer(200, 294);
      panel.place_observer(300, 294);
    } else if (step == 3) {
      placed_while_paused = host.placed;
      EXPECT_EQ(panel.machine_time(), paused_at);
      panel.toggle_pause();
    }
    ++step;
  };
  panel.toggle_pause();
  delay(5);
  EXPECT_EQ(placed_while_paused, 2);
  EXPECT_EQ(host.placed, 2);
}

}  // namespace
