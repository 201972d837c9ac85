// A decimal comma typed by the user while the program reads a value reaches
// the program as a point, and the input log notes the point; a script's comma,
// and a comma typed while the program reads no value, stay commas.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>

#include "platform/api/console.h"
#include "platform/api/graphics.h"
#include "platform/device/keyboard.h"
#include "platform/host.h"
#include "platform/machine/front_panel.h"
#include "platform/machine/poll.h"
#include "platform/machine/power.h"
#include "platform/machine/scripts/script.h"

namespace {

// A host whose user types the given text, one key a poll, and who can record.
class TypingHost final : public platform::Host {
 public:
  explicit TypingHost(const std::string& typed) : typed_(typed.begin(), typed.end()) {}
  const char* name() const override { return "typing"; }
  bool open(std::string&) override { return true; }
  void close() override {}
  uint64_t now_ns() override { return now_; }
  void wait_until(uint64_t ns) override { now_ = std::max(now_, ns); }
  void idle_until(uint64_t ns) override { wait_until(ns == UINT64_MAX ? now_ + 1'000'000 : ns); }
  void present(const platform::Screen&) override {}
  bool next_event(platform::InputEvent& event) override {
    if (typed_.empty()) return false;
    event = {};
    event.type = platform::InputEvent::Type::key;
    event.code = static_cast<uint8_t>(typed_.front());
    typed_.pop_front();
    return true;
  }
  void set_pointer_visible(bool) override {}
  void tone(unsigned) override {}
  bool records_input() const override { return true; }

 private:
  std::deque<char> typed_;
  uint64_t now_ = 0;
};

// The text of a script's type lines, joined.
std::string typed_in(const std::string& script) {
  std::string typed;
  for (size_t at = script.find("type "); at != std::string::npos;
       at = script.find("type ", at + 1)) {
    typed += script.substr(at + 5, script.find('\n', at) - at - 5);
  }
  return typed;
}

class TypedComma : public ::testing::Test {
 protected:
  // The machine switched on with a user who types typed; graphics started.
  void power_on(const std::string& typed) {
    platform::power_on(std::make_unique<TypingHost>(typed));
    int driver = GRAPHICS_DETECT, mode = 0;
    initgraph(&driver, &mode, "");
    ASSERT_EQ(graphresult(), GRAPHICS_OK);
  }
  void TearDown() override {
    closegraph();
    platform::power_down();
  }
  // The value the program reads from the line typed.
  static float read_value() {
    float value = -99;
    input_float(value);
    return value;
  }
};

TEST_F(TypedComma, TheUsersCommaInAValueIsReadAsAPointAndLoggedSo) {
  struct Case {
    const char* typed;
    float value;
    const char* logged;  // what the recording's script types before Enter
  };
  const Case cases[] = {
      {"0,4\r", 0.4f, "0.4"}, {"1,5\r", 1.5f, "1.5"}, {"-0,5\r", -0.5f, "-0.5"},
      {"5,\r", 5.0f, "5."},   {"2.5\r", 2.5f, "2.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    power_on(c.typed);
    EXPECT_EQ(read_value(), c.value);
    const std::string script = platform::front_panel().recorded_script(0, "r.gif", "");
    EXPECT_EQ(typed_in(script), c.logged) << script;
    TearDown();
  }
}

// Keys the program takes one by one are not a value: a comma stays a comma.
TEST_F(TypedComma, OutsideAReadingTheUsersCommaStaysAComma) {
  power_on(",");
  EXPECT_EQ(getch(), ',');
}

// An input script types exactly what it says, also while the program reads.
TEST_F(TypedComma, AScriptsCommaIsTypedAsItIs) {
  power_on("");
  platform::Script script;
  std::string error;
  ASSERT_TRUE(platform::parse_script("type 0,4\\n", "s", script, error)) << error;
  platform::poll_play(script);
  EXPECT_EQ(read_value(), 0.0f) << "the program's reading stops at the comma";
}

}  // namespace
