// Observers placed and removed while the machine is paused: the host is shown
// them at once, the machine's time stands still, and the input log notes them,
// so that a recording replays with them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/machine/clock.h"
#include "platform/machine/front_panel.h"
#include "platform/machine/poll.h"
#include "platform/machine/power.h"

namespace {

// A host whose user, while the machine is paused, works the observers at
// each wait and resumes after the last; it keeps what it was shown meanwhile.
class PausedUserHost final : public platform::Host {
 public:
  const char* name() const override { return "paused user"; }
  bool open(std::string&) override { return true; }
  void close() override {}
  uint64_t now_ns() override { return now_; }
  void wait_until(uint64_t ns) override { now_ = std::max(now_, ns); }
  void idle_until(uint64_t ns) override {
    if (!panel()->paused()) {
      wait_until(ns == UINT64_MAX ? now_ + 1'000'000 : ns);
      return;
    }
    switch (waits_++) {
      case 0:
        panel()->place_observer(300, 290);
        break;
      case 1:
        panel()->place_observer(100, 200);
        break;
      case 2:
        panel()->remove_observers();
        break;
      default:
        panel()->toggle_pause();
    }
  }
  void present(const platform::Screen&) override {}
  bool next_event(platform::InputEvent&) override { return false; }
  void set_pointer_visible(bool) override {}
  void tone(unsigned) override {}
  bool records_input() const override { return true; }
  void show_observers(const platform::Observers& v) override {
    if (!panel()->paused()) return;
    std::string seen;
    for (const platform::Observer& o : v.at) {
      if (o.placed) seen += std::to_string(o.x) + "," + std::to_string(o.y) + " ";
    }
    shown.push_back(seen);
  }

  std::vector<std::string> shown;  // while paused: the observers placed, each time

 private:
  uint64_t now_ = 0;
  int waits_ = 0;
};

TEST(PausedObservers, ArePlacedShownAndNotedWhileTheClockStandsStill) {
  auto owned = std::make_unique<PausedUserHost>();
  PausedUserHost& host = *owned;
  platform::power_on(std::move(owned));
  platform::MachinePanel& panel = platform::front_panel();
  platform::poll_point();
  const uint64_t before = platform::emulated_ns();
  panel.toggle_pause();
  platform::poll_point();  // held here until the host resumes
  EXPECT_FALSE(panel.paused());
  EXPECT_LE(platform::emulated_ns() - before, platform::kIdleNs)
      << "the pause took no machine time, beyond the poll's own idle step";
  const std::vector<std::string> wanted = {"300,290 ", "300,290 100,200 ", ""};
  EXPECT_EQ(host.shown, wanted) << "each change shown while paused";
  const std::string script = panel.recorded_script(0, "run.gif", "");
  EXPECT_NE(script.find("observer 300 290\n"), std::string::npos) << script;
  EXPECT_NE(script.find("observer 100 200\n"), std::string::npos) << script;
  EXPECT_NE(script.find("observer off\n"), std::string::npos) << script;
  platform::power_down();
}

}  // namespace
