// The script of an input log: every input as the line that gives it again,
// waits in whole milliseconds that never drift, the recording's span marked.
#include "platform/machine/scripts/input_log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/machine/scripts/script.h"
#include "platform/machine/speed_range.h"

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

// Every line comes after the machine's time it was handed at, to the
// nanosecond from the start: inputs of one instant share one `at` line, and
// speeds are lines of their own, the first before all else.
TEST(InputLogScript, InputsComeAtTheirInstantsAndSpeedsAreLines) {
  InputLog log;
  log.begin(1000 * kMs, 0.5);
  uint64_t at = 1000 * kMs;
  for (int i = 0; i < 3; ++i) log.note(at += 600'001, event(Type::key, 'a'));
  log.note(at, event(Type::key, 'b'));
  InputEvent speed = event(Type::speed);
  speed.speed = 2;
  log.note(at += 2 * kMs, speed);
  const std::string text =
      platform::script_of_log(log, 1000 * kMs + 1'500'000, at + 10 * kMs, "r.gif", "# heading\n");
  EXPECT_EQ(text.rfind("# heading\n", 0), 0u);
  EXPECT_EQ(lines_after(text, "speed 0.5\n"),
            "at 0.000600001\ntype a\nat 0.001200002\ntype a\n"
            "at 0.001500000\n# The recording.\nrecord r.gif\n"
            "at 0.001800003\ntype a\ntype b\nat 0.003800003\nspeed 2\n"
            "at 0.013800003\nrecord stop\n");
}

// The `at` lines read back as the instants they were written from.
TEST(InputLogScript, InstantsReadBackToTheNanosecond) {
  InputLog log;
  log.begin(7, 1);
  const uint64_t instants[] = {7, 8, 999'999'999 + 7, 4'294'967'295ull * 1'000'000'000 + 7};
  for (uint64_t t : instants) log.note(t, event(Type::key, 'x'));
  const std::string text = platform::script_of_log(log, 0, instants[3], "r.gif", "");
  platform::Script script;
  std::string error;
  ASSERT_TRUE(platform::parse_script(text, "r.script", script, error)) << error << "\n" << text;
  std::vector<uint64_t> read;
  for (const auto& c : script.commands) {
    if (c.kind == platform::ScriptCommand::Kind::at) read.push_back(c.count);
  }
  EXPECT_EQ(read, (std::vector<uint64_t>{0, 1, 999'999'999, 4'294'967'295ull * 1'000'000'000}))
      << text;
}

// Every speed the machine accepts, as the first speed and as a change, is
// written as a line that reads back to the same double: the range's edges and
// the doubles beside them, the panel's steps, and speeds typed by hand.
TEST(InputLogScript, EveryAcceptedSpeedReadsBackTheSame) {
  std::vector<double> speeds = {0,
                                platform::kSlowestSpeed,
                                platform::kFastestSpeed,
                                std::nextafter(platform::kSlowestSpeed, 1.0),
                                std::nextafter(platform::kFastestSpeed, 0.0),
                                0.1,
                                1.0 / 3,
                                2.0 / 3,
                                0.3,
                                63.999999999999,
                                1 + 1e-15};
  for (int doublings = -6; doublings <= 6; ++doublings)
    speeds.push_back(std::ldexp(1.0, doublings));
  for (const double speed : speeds) {
    SCOPED_TRACE(platform::speed_word(speed));
    ASSERT_TRUE(platform::speed_in_range(speed));
    InputLog log;
    log.begin(0, speed);
    InputEvent change = event(Type::speed);
    change.speed = speed;
    log.note(kMs, change);
    const std::string text = platform::script_of_log(log, 0, 2 * kMs, "r.gif", "");
    platform::Script script;
    std::string error;
    ASSERT_TRUE(platform::parse_script(text, "r.script", script, error)) << error << "\n" << text;
    std::vector<double> read;
    for (const auto& c : script.commands) {
      if (c.kind == platform::ScriptCommand::Kind::speed) read.push_back(c.speed);
    }
    // A first speed of 1 is the default, and no line.
    const std::vector<double> wanted =
        speed == 1 ? std::vector<double>{1} : std::vector<double>{speed, speed};
    EXPECT_EQ(read, wanted) << text;
  }
}

// Of a run of moves the program did not see, the log keeps the last, at its
// own instant; a move it saw, an input between two moves, and a move of the
// same instant as the one before it stay. Each step: m a move a millisecond
// on, = a move at the same instant, s the program sees the last input, k a key.
TEST(InputLogScript, OnlyTheLastOfAnUnseenRunOfMovesIsKept) {
  struct Case {
    const char* steps;
    const char* kept;  // the moves' x, as the log keeps them
  };
  const Case cases[] = {
      {"mmmm", "3"}, {"msmsmsm", "0123"}, {"mmsmm", "13"},   {"mmkmm", "1k3"}, {"m=m", "02"},
      {"mm=", "12"}, {"smms", "1"},       {"mkskm", "0kk1"}, {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    InputLog log;
    log.begin(0, 1);
    uint64_t at = 0;
    int16_t x = 0;
    for (const char* step = c.steps; *step != '\0'; ++step) {
      switch (*step) {
        case 'm':
          log.note(at += kMs, event(Type::pointer_move, 0, x++, 5));
          break;
        case '=':
          log.note(at, event(Type::pointer_move, 0, x++, 5));
          break;
        case 'k':
          log.note(at += kMs, event(Type::key, 'k'));
          break;
        default:
          log.seen();
      }
    }
    std::string kept;
    for (const platform::LoggedInput& entry : log.entries()) {
      kept += entry.event.type == Type::key ? std::string("k") : std::to_string(entry.event.x);
    }
    EXPECT_EQ(kept, c.kept);
  }
  // The kept move is the last one, at its own instant.
  InputLog log;
  log.begin(0, 1);
  for (int16_t i = 1; i <= 3; ++i)
    log.note(static_cast<uint64_t>(i) * kMs, event(Type::pointer_move, 0, i, i));
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_EQ(log.entries()[0].at_ns, 3 * kMs);
  EXPECT_EQ(log.entries()[0].event.y, 3);
}

}  // namespace
