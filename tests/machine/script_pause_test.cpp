// A script's pause and the front panel's step of one frame: a host with a
// panel holds the machine at the pause until its user resumes, and each step
// runs the machine on to its next refresh; headless the pause is skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/keyboard.h"
#include "platform/device/screen.h"
#include "platform/hosts/headless/headless_host.h"
#include "platform/machine/clock.h"
#include "platform/machine/front_panel.h"
#include "platform/machine/poll.h"
#include "platform/machine/power.h"
#include "platform/machine/scripts/script.h"

namespace {

using platform::emulated_ns;
using platform::kRefreshNs;

constexpr uint64_t kMs = 1'000'000;

// A window or a tab as the machine sees one: a clock that moves only by its
// waits, a front panel its user works. While the machine is paused each of its
// waits calls at_rest with the panel, as a user's key would, and lets a second
// of the host's time pass.
class PanelHost final : public platform::Host {
 public:
  std::function<void(platform::FrontPanel&)> at_rest;
  std::vector<uint64_t> presents;  // the machine's time of each
  std::vector<bool> shown_paused;  // each show_panel's state

  const char* name() const override { return "panel"; }
  bool open(std::string&) override { return true; }
  void close() override {}
  uint64_t now_ns() override { return now_; }
  void wait_until(uint64_t ns) override { now_ = std::max(now_, ns); }
  void idle_until(uint64_t ns) override {
    if (ns != UINT64_MAX) return wait_until(ns);
    now_ += 1'000'000'000;
    if (at_rest && panel() != nullptr) at_rest(*panel());
  }
  void present(const platform::Screen&) override { presents.push_back(emulated_ns()); }
  bool next_event(platform::InputEvent&) override { return false; }
  void set_pointer_visible(bool) override {}
  void tone(unsigned) override {}
  void show_panel(const platform::PanelState& state) override {
    shown_paused.push_back(state.paused);
  }
  bool has_front_panel() const override { return true; }

 private:
  uint64_t now_ = 0;
};

void play(const std::string& text) {
  platform::Script script;
  std::string error;
  ASSERT_TRUE(platform::parse_script(text, "s", script, error)) << error;
  platform::poll_play(script);
}

// The machine's time, from the start of the script, at which its key reaches
// the program.
uint64_t key_arrives(std::unique_ptr<platform::Host> host, const std::string& text) {
  platform::power_on(std::move(host));
  play(text);
  const uint64_t start = emulated_ns();
  for (int polls = 0; !platform::keyboard_waiting() && polls < 100000; ++polls) {
    platform::poll_point();
  }
  EXPECT_TRUE(platform::keyboard_waiting());
  const uint64_t at = emulated_ns() - start;
  platform::power_down();
  return at;
}

TEST(ScriptPause, HeadlessItIsSkipped) {
  const uint64_t without =
      key_arrives(std::make_unique<platform::HeadlessHost>(), "wait 10\nkey up\n");
  EXPECT_EQ(key_arrives(std::make_unique<platform::HeadlessHost>(), "wait 10\npause\nkey up\n"),
            without);
}

// The pause holds the machine's time where the line is met; resumed, the
// script goes on as if nothing had happened, the host's own time having
// passed meanwhile.
TEST(ScriptPause, AHostWithAPanelHoldsUntilItsUserResumes) {
  auto owned = std::make_unique<PanelHost>();
  PanelHost& host = *owned;
  int rests = 0;
  host.at_rest = [&rests](platform::FrontPanel& panel) {
    if (++rests == 3) panel.toggle_pause();
  };
  const uint64_t headless =
      key_arrives(std::make_unique<platform::HeadlessHost>(), "wait 10\npause\nwait 5\nkey up\n");
  platform::power_on(std::move(owned));
  play("wait 10\npause\nwait 5\nkey up\n");
  const uint64_t start = emulated_ns();
  while (!platform::keyboard_waiting()) {
    platform::poll_point();
    if (rests == 0) {
      EXPECT_LT(emulated_ns() - start, 11 * kMs) << "not held at the pause";
    }
  }
  EXPECT_EQ(rests, 3) << "held until resumed";
  EXPECT_EQ(emulated_ns() - start, headless) << "the pause takes none of the machine's time";
  EXPECT_GE(host.now_ns(), 3'000'000'000u) << "the host's time went on";
  EXPECT_EQ(host.shown_paused, (std::vector<bool>{true, false}));
  platform::power_down();
}

// A program that draws all the time: each step while paused shows one frame,
// at the refresh after the moment the machine stood at.
TEST(ScriptPause, EachStepRunsToTheNextRefreshAndShowsItsFrame) {
  auto owned = std::make_unique<PanelHost>();
  PanelHost& host = *owned;
  std::vector<uint64_t> rests;  // the machine's time at each wait while paused
  host.at_rest = [&rests](platform::FrontPanel& panel) {
    rests.push_back(emulated_ns());
    if (rests.size() < 4) {
      panel.step_frame();
    } else {
      panel.toggle_pause();
    }
  };
  platform::power_on(std::move(owned), 1, 640 * 480);
  play("wait 100\npause\nwait 1000\n");
  uint8_t colour = 0;
  try {
    for (;;) {
      // A tenth of the screen a poll: ten polls a refresh.
      for (int y = 0; y < 48; ++y) platform::screen().fill_span(y, 0, 639, colour);
      colour = static_cast<uint8_t>((colour + 1) & 15u);
      platform::poll_point();
    }
  } catch (const platform::PowerOff&) {
  }
  ASSERT_EQ(rests.size(), 4u);
  for (size_t i = 1; i < rests.size(); ++i) {
    SCOPED_TRACE(i);
    // The first refresh after the rest before, within the poll that passed it.
    const uint64_t refresh = (rests[i - 1] / kRefreshNs + 1) * kRefreshNs;
    EXPECT_GE(rests[i], refresh);
    EXPECT_LT(rests[i], refresh + kRefreshNs / 5);
    const auto shown = std::count_if(host.presents.begin(), host.presents.end(),
                                     [&](uint64_t t) { return t > rests[i - 1] && t <= rests[i]; });
    EXPECT_EQ(shown, 1) << "one frame a step";
  }
  EXPECT_EQ(host.shown_paused, (std::vector<bool>{true, false})) << "the steps stay paused";
  platform::power_down();
}

}  // namespace
