// The script of an input log: every input as the line that gives it again,
// waits in whole milliseconds that never drift, the recording's span marked.
#include "platform/hosts/shared/input_log.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/hosts/shared/script.h"

namespace {

using platform::InputEvent;
using platform::InputLog;
using Type = InputEvent::Type;

constexpr uint64_t kMs = 1'000'000;

InputEvent event(Type type, uint8_t code = 0, int16_t x = 0, int16_t y = 0) {
  InputEvent e;
  e.type = type;
  e.code = code;
  e.button = code;
  e.x = x;
  e.y = y;
  return e;
}

std::string lines_after(const std::string& text, const std::string& marker) {
  return text.substr(text.find(marker) + marker.size());
}

TEST(InputLogScript, EveryInputReadsBackAsTheSameEvent) {
  InputLog log;
  log.begin(5 * kMs, 1);
  const InputEvent inputs[] = {
      event(Type::pointer_move, 0, 639, 479),
      event(Type::button_down, 1),
      event(Type::button_up, 1),
      event(Type::key, 13),    // Enter
      event(Type::key, '\\'),  // a backslash, escaped
      event(Type::key, ' '),
      event(Type::key, '#'),
      event(Type::key, 0x85),        // à
      event(Type::special_key, 71),  // Home
      event(Type::special_key, 60),  // F2
  };
  uint64_t at = 5 * kMs;
  for (const InputEvent& e : inputs) log.note(at += 7 * kMs, e);
  const std::string text = platform::script_of_log(log, 0, at, "r.gif", "");
  platform::Script script;
  std::string error;
  ASSERT_TRUE(platform::parse_script(text, "r.script", script, error)) << error << "\n" << text;
  std::vector<InputEvent> read;
  for (const auto& c : script.commands) {
    for (const InputEvent& e : c.events) read.push_back(e);
  }
  ASSERT_EQ(read.size(), std::size(inputs)) << text;
  for (size_t i = 0; i < read.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(read[i].type, inputs[i].type);
    if (inputs[i].type == Type::key || inputs[i].type == Type::special_key) {
      EXPECT_EQ(read[i].code, inputs[i].code);
    }
  }
  EXPECT_EQ(script.commands.back().kind, platform::ScriptCommand::Kind::record_stop);
}

// Waits round each input's time from the start (the recording's too), so that
// 0.6 ms steps add up to what they were; speeds come as `speed` lines, the first before all else.
TEST(InputLogScript, WaitsCountFromTheStartAndSpeedsAreLines) {
  InputLog log;
  log.begin(1000 * kMs, 0.5);
  uint64_t at = 1000 * kMs;
  for (int i = 0; i < 5; ++i) log.note(at += 600'000, event(Type::key, 'a'));
  log.note_speed(at += 2 * kMs, 2);
  const std::string text =
      platform::script_of_log(log, 1000 * kMs + 1'500'000, at + 10 * kMs, "r.gif", "# heading\n");
  EXPECT_EQ(text.rfind("# heading\n", 0), 0u);
  EXPECT_NE(text.find("\nspeed 0.5\n"), std::string::npos);
  EXPECT_EQ(lines_after(text, "speed 0.5\n"),
            "wait 1\ntype a\ntype a\nwait 1\n# The recording.\nrecord r.gif\ntype a\ntype a\n"
            "wait 1\ntype a\nwait 2\nspeed 2\nwait 10\nrecord stop\n");
}

}  // namespace
