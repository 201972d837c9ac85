// A long recorded session replays: a user who keeps the pointer moving at
// 125 Hz for 45 minutes of the machine's time, entering values and running the
// animation on the way, records a script that replays headless to the same
// last frame; and of the moves the program never read, only the last is kept.
// The user's host keeps an emulated clock, so nothing is waited for.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/fatti.h"
#include "app/programma.h"
#include "app/stato.h"
#include "mouse/mouse.h"
#include "platform/api/console.h"
#include "platform/api/graphics.h"
#include "platform/device/screen.h"
#include "platform/host.h"
#include "platform/hosts/headless/headless_host.h"
#include "platform/machine/clock.h"
#include "platform/machine/front_panel.h"
#include "platform/machine/poll.h"
#include "platform/machine/power.h"
#include "platform/machine/scripts/script.h"
#include "tests/support/buttons.h"
#include "tests/support/test_files.h"

namespace {

using platform::InputEvent;
using Type = InputEvent::Type;

constexpr uint64_t kMs = 1'000'000;
constexpr uint64_t kMoveEveryNs = 8 * kMs;  // 125 Hz

struct Point {
  int16_t x, y;
};

// An input of the user's at an instant of the machine's time.
struct Action {
  uint64_t at_ns;
  InputEvent event;
};

InputEvent button(bool down, uint8_t which = 0) {
  InputEvent e;
  e.type = down ? Type::button_down : Type::button_up;
  e.button = which;
  return e;
}

InputEvent key(char c) {
  InputEvent e;
  e.type = Type::key;
  e.code = static_cast<uint8_t>(c);
  return e;
}

// A user at a window that records: the pointer moves every 8 ms to where
// pointer_at says (if given), the actions come at their instants, and at
// end_ns the window is closed. Its clock is emulated, as the headless host's
// is; inputs due together come one a poll, as a window's queue hands them.
class UserHost final : public platform::Host {
 public:
  UserHost(std::vector<Action> actions, std::function<Point(uint64_t)> pointer_at, uint64_t end_ns)
      : actions_(std::move(actions)), pointer_at_(std::move(pointer_at)), end_ns_(end_ns) {}

  const char* name() const override { return "user"; }
  bool open(std::string&) override { return true; }
  void close() override {}
  uint64_t now_ns() override { return now_; }
  void wait_until(uint64_t ns) override { now_ = std::max(now_, ns); }
  void idle_until(uint64_t ns) override { wait_until(std::min(ns, now_ + kMs)); }
  void present(const platform::Screen&) override {}
  bool next_event(InputEvent& event) override {
    const bool action_due = next_action_ < actions_.size() &&
                            actions_[next_action_].at_ns <= now_ &&
                            actions_[next_action_].at_ns <= next_move_ns_;
    if (action_due) {
      event = actions_[next_action_++].event;
      return true;
    }
    if (pointer_at_ && next_move_ns_ <= now_ && next_move_ns_ < end_ns_) {
      const Point p = pointer_at_(next_move_ns_);
      event = InputEvent{};
      event.type = Type::pointer_move;
      event.x = p.x;
      event.y = p.y;
      next_move_ns_ += kMoveEveryNs;
      ++moves_;
      return true;
    }
    if (now_ < end_ns_) return false;
    event = InputEvent{};
    event.type = Type::quit;
    return true;
  }
  void set_pointer_visible(bool) override {}
  void tone(unsigned) override {}
  bool records_input() const override { return true; }

  uint64_t moves() const { return moves_; }

 private:
  std::vector<Action> actions_;
  std::function<Point(uint64_t)> pointer_at_;
  uint64_t end_ns_;
  size_t next_action_ = 0;
  uint64_t next_move_ns_ = pointer_at_ ? kMoveEveryNs : UINT64_MAX;
  uint64_t now_ = 0;
  uint64_t moves_ = 0;
};

// Where a run ended: its time, its frames and its last screen.
struct RunEnd {
  uint64_t at_ns = 0;
  uint64_t frames = 0;
  std::vector<uint8_t> pixels;
  std::vector<uint8_t> palette;
};

RunEnd run_end() {
  RunEnd end;
  end.at_ns = platform::emulated_ns();
  end.frames = platform::frames_shown();
  const platform::Screen& s = platform::screen();
  for (int y = 0; y < platform::kScreenHeight; ++y) {
    end.pixels.insert(end.pixels.end(), s.row(y), s.row(y) + platform::kScreenWidth);
  }
  for (const platform::Rgb8& c : s.palette_rgb8()) {
    end.palette.insert(end.palette.end(), {c.r, c.g, c.b});
  }
  return end;
}

// The program's values as a fresh start leaves them.
void fresh_program() {
  velox_s = accel_s = tempo = velox_o = 0;
  no = 0;
  sx = 0;
  std::fill(std::begin(o), std::end(o), onda{});
}

// Runs routine on the machine until it returns or the machine is switched off.
void run_until_off(const std::function<void()>& routine) {
  try {
    routine();
  } catch (const platform::PowerOff&) {
  }
}

// A user's run of routine, recorded from power-on: where it ended, and the
// script of its input.
struct Recorded {
  RunEnd end;
  std::string script;
  uint64_t moves = 0;  // the user made
};

Recorded record(std::unique_ptr<UserHost> host, const std::function<void()>& routine) {
  UserHost& user = *host;
  platform::power_on(std::move(host), 1, fatti.pixels_per_refresh);
  run_until_off(routine);
  Recorded r;
  r.end = run_end();
  r.moves = user.moves();
  r.script = platform::front_panel().recorded_script(0, "session.gif", "# A session.\n");
  closegraph();
  platform::power_down();
  return r;
}

// The script replayed headless from a file, as SORGENTI_SCRIPT would, without
// its recording.
RunEnd replay(const std::string& script, const std::function<void()>& routine) {
  const std::string file = fresh_folder("session") + "/session.script";
  write_text(file, script);
  platform::Script loaded;
  std::string error;
  EXPECT_TRUE(platform::load_script(file, loaded, error)) << error;
  platform::skip_script_files(loaded);
  platform::power_on(std::make_unique<platform::HeadlessHost>(), 1, fatti.pixels_per_refresh);
  platform::poll_play(loaded);
  run_until_off(routine);
  RunEnd end = run_end();
  closegraph();
  platform::power_down();
  return end;
}

size_t count_of(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A pointer that wanders over the whole screen, resting on a button from
// 100 ms before each press to 200 ms after it.
Point wandering(uint64_t t, const std::vector<std::pair<uint64_t, Point>>& rests) {
  for (const auto& [at, p] : rests) {
    if (t + 100 * kMs >= at && t <= at + 200 * kMs) return p;
  }
  const double s = static_cast<double>(t) / 1e9;
  return {static_cast<int16_t>(320 + std::lround(300 * std::sin(s * 0.7))),
          static_cast<int16_t>(240 + std::lround(230 * std::sin(s * 1.1 + 0.5)))};
}

TEST(RecordedSession, FortyFiveMinutesOfMotionReplayToTheLastFrame) {
  const auto nuova = buttons::nuova_onda(), disegna = buttons::disegna_onda();
  const Point on_nuova{static_cast<int16_t>(nuova.x), static_cast<int16_t>(nuova.y)};
  const Point on_disegna{static_cast<int16_t>(disegna.x), static_cast<int16_t>(disegna.y)};
  std::vector<Action> actions = {{1000 * kMs, button(true)}, {1100 * kMs, button(false)}};
  // The four values of a moving source typed one key every 50 ms, the
  // pointer wandering meanwhile.
  uint64_t at = 1500 * kMs;
  for (const char c : std::string("40\r5\r1\r60\r")) actions.push_back({at += 50 * kMs, key(c)});
  // The animation for 20 s, ended by the right button.
  actions.push_back({3500 * kMs, button(true)});
  actions.push_back({3600 * kMs, button(false)});
  actions.push_back({23600 * kMs, button(true, 1)});
  actions.push_back({23700 * kMs, button(false, 1)});
  const std::vector<std::pair<uint64_t, Point>> rests = {{1000 * kMs, on_nuova},
                                                         {3500 * kMs, on_disegna}};
  const uint64_t end_ns = 45 * 60 * 1000 * kMs;

  const auto started = std::chrono::steady_clock::now();
  fresh_program();
  const Recorded recorded =
      record(std::make_unique<UserHost>(
                 actions, [&rests](uint64_t t) { return wandering(t, rests); }, end_ns),
             programma);
  const auto recorded_at = std::chrono::steady_clock::now();
  fresh_program();
  const RunEnd replayed = replay(recorded.script, programma);
  const auto replayed_at = std::chrono::steady_clock::now();

  const size_t moves_kept = count_of(recorded.script, "\nmove ");
  const auto seconds = [](auto a, auto b) { return std::chrono::duration<double>(b - a).count(); };
  std::printf(
      "45 minutes: %llu frames, %llu moves made, %zu kept, a script of %zu bytes; "
      "recorded in %.1f s, replayed in %.1f s\n",
      static_cast<unsigned long long>(recorded.end.frames),
      static_cast<unsigned long long>(recorded.moves), moves_kept, recorded.script.size(),
      seconds(started, recorded_at), seconds(recorded_at, replayed_at));
  EXPECT_GE(recorded.end.at_ns, end_ns);
  EXPECT_GT(recorded.script.size(), platform::kMaxScriptBytes)
      << "longer than the reader holds at once: it is read as a stream";
  EXPECT_LT(moves_kept, recorded.moves) << "the animation read none of its moves";
  EXPECT_GT(recorded.end.frames, 100u) << "the animation ran";
  EXPECT_EQ(replayed.at_ns, recorded.end.at_ns);
  EXPECT_EQ(replayed.frames, recorded.end.frames);
  EXPECT_TRUE(replayed.pixels == recorded.end.pixels) << "the last screen";
  EXPECT_TRUE(replayed.palette == recorded.end.palette);
}

// What the program read of the pointer, and when.
struct Read {
  int16_t x, y;
  uint64_t at_ns;
  bool operator==(const Read& r) const { return x == r.x && y == r.y && at_ns == r.at_ns; }
};

// The moves that come during a delay, none of them read, leave only the last
// in the script; the moves the program reads one by one stay, each of them,
// and the replay reads what the run read, when it read it.
TEST(RecordedSession, OfABurstBetweenTwoReadsOnlyTheLastMoveIsKept) {
  std::vector<Read> reads;
  const auto routine = [&reads] {
    int driver = GRAPHICS_DETECT, mode = 0;
    initgraph(&driver, &mode, "");
    const auto read = [&reads] {
      int16_t x = 0, y = 0;
      coordmouse(x, y);
      reads.push_back({x, y, platform::emulated_ns()});
    };
    read();
    delay(100);  // a burst of twelve moves
    read();
    for (int i = 0; i < 80; ++i) read();  // a read every millisecond: ten moves
  };
  const auto diagonal = [](uint64_t t) {
    const auto step = static_cast<int16_t>(t / kMoveEveryNs);
    return Point{step, static_cast<int16_t>(2 * step)};
  };
  const Recorded recorded =
      record(std::make_unique<UserHost>(std::vector<Action>{}, diagonal, 1000 * kMs), routine);
  const std::vector<Read> first = reads;
  reads.clear();
  replay(recorded.script, routine);

  ASSERT_GE(first.size(), 2u);
  EXPECT_EQ(first[1].x, 12) << "the second read finds the burst's last move";
  std::vector<std::string> moves;
  for (size_t at = recorded.script.find("\nmove "); at != std::string::npos;
       at = recorded.script.find("\nmove ", at + 1)) {
    moves.push_back(recorded.script.substr(at + 1, recorded.script.find('\n', at + 1) - at - 1));
  }
  std::vector<std::string> read_moves;  // every position read once, after the first
  for (size_t i = 1; i < first.size(); ++i) {
    if (i > 1 && first[i].x == first[i - 1].x) continue;
    read_moves.push_back("move " + std::to_string(first[i].x) + " " + std::to_string(first[i].y));
  }
  EXPECT_EQ(moves, read_moves) << recorded.script;
  EXPECT_GE(moves.size(), 10u);
  EXPECT_TRUE(reads == first) << "the replay reads the same pointer at the same times";
}

InputEvent move(int16_t x, int16_t y) {
  InputEvent e;
  e.type = Type::pointer_move;
  e.x = x;
  e.y = y;
  return e;
}

// A move the program does not read, but that comes where a poll would have
// idled, holds the machine's time there: all the program does next, drawing or
// polling, comes a step earlier than without it. The log keeps it, and the
// replay draws and reads at the same times.
TEST(RecordedSession, AnUnreadMoveThatHeldAPollsTimeStays) {
  std::vector<Read> reads;
  const auto routine = [&reads](bool draws) {
    return [&reads, draws] {
      int driver = GRAPHICS_DETECT, mode = 0;
      initgraph(&driver, &mode, "");
      delay(10);  // its last poll hands the first move of 10 ms
      kbhit();    // the second, where the poll would have idled
      if (draws) {
        setcolor(4);
        for (int i = 0; i < 40; ++i) line(0, i, 639, i);
      } else {
        kbhit();
      }
      delay(20);  // the move of 20 ms
      int16_t x = 0, y = 0;
      coordmouse(x, y);
      reads.push_back({x, y, platform::emulated_ns()});
    };
  };
  for (const bool draws : {true, false}) {
    SCOPED_TRACE(draws ? "drawing after the move" : "polling after the move");
    reads.clear();
    const std::vector<Action> actions = {
        {10 * kMs, move(1, 1)}, {10 * kMs, move(2, 2)}, {20 * kMs, move(3, 3)}};
    const Recorded recorded =
        record(std::make_unique<UserHost>(actions, nullptr, UINT64_MAX), routine(draws));
    const std::vector<Read> first = reads;
    reads.clear();
    replay(recorded.script, routine(draws));
    EXPECT_EQ(count_of(recorded.script, "\nmove "), 3u) << recorded.script;
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].x, 3);
    EXPECT_TRUE(reads == first) << "the replay reads the same pointer at the same time";
  }
}

}  // namespace
