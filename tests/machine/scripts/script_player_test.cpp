// Playing input scripts on a host's time line, independent of any host.
#include "platform/machine/scripts/script_player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_files.h"

namespace {

using platform::InputEvent;
using platform::ScriptPlayer;
using Type = InputEvent::Type;

constexpr uint64_t kMs = 1'000'000;

// Notes what the player asks of its host; a path containing "fail" fails.
struct Actions {
  std::vector<std::string> done;
  platform::ScriptFiles files = [this](const platform::FileRequest& request, std::string& error) {
    using Kind = platform::FileRequest::Kind;
    const std::string what = request.kind == Kind::shot     ? "shot " + request.path
                             : request.kind == Kind::record ? "record " + request.path
                                                            : "stop";
    done.push_back(what);
    if (what.find("fail") == std::string::npos) return true;
    error = "cannot be written";
    return false;
  };
};

ScriptPlayer player_of(const std::string& text, uint64_t start_ns = 0, uint64_t frames = 0) {
  platform::Script s;
  std::string error;
  EXPECT_TRUE(platform::parse_script(text, "play.txt", s, error)) << error;
  return ScriptPlayer(s, start_ns, frames);
}

struct Poll {
  uint64_t now_ns;
  uint64_t frames;
  bool event;  // an event is due
  int x;       // of the move that is due, if any
};

// Polls the player at the given moments and checks when moves come out.
void expect_polls(ScriptPlayer& player, const std::vector<Poll>& polls) {
  Actions actions;
  for (const Poll& p : polls) {
    SCOPED_TRACE(testing::Message() << "at " << p.now_ns << " ns, frame " << p.frames);
    InputEvent e;
    ASSERT_EQ(player.next_event(p.now_ns, p.frames, actions.files, e), p.event);
    if (p.event) {
      EXPECT_EQ(e.type, Type::pointer_move);
      EXPECT_EQ(e.x, p.x);
    }
  }
}

TEST(ScriptPlayer, WaitCountsFromWhenTheCommandBeforeItWasDone) {
  ScriptPlayer p = player_of("move 1 0\nwait 10\nmove 2 0\nwait 10\nmove 3 0\nwait 1000\n");
  expect_polls(p, {{0, 0, true, 1},
                   {9 * kMs, 0, false, 0},
                   {10 * kMs, 0, true, 2},
                   {15 * kMs, 0, false, 0},
                   // a late poll: the next wait counts from it
                   {40 * kMs, 0, true, 3},
                   {1039 * kMs, 0, false, 0}});
}

TEST(ScriptPlayer, TimesCountFromTheStart) {
  ScriptPlayer p = player_of("wait 5\nmove 7 0\nwait 1000\n", 100 * kMs);
  expect_polls(p, {{104 * kMs, 0, false, 0}, {105 * kMs, 0, true, 7}});
}

TEST(ScriptPlayer, FramesWaitForMorePresents) {
  ScriptPlayer p = player_of("frames 2\nmove 4 0\nframes 0\nmove 5 0\nwait 1000\n", 0, 5);
  expect_polls(
      p, {{0, 5, false, 0}, {kMs, 6, false, 0}, {2 * kMs, 7, true, 4}, {3 * kMs, 7, true, 5}});
}

TEST(ScriptPlayer, TypedTextComesOneKeyAPoll) {
  ScriptPlayer p = player_of("type ok\nkey f12\nwait 1000\n");
  Actions actions;
  const std::pair<Type, int> expected[] = {
      {Type::key, 'o'}, {Type::key, 'k'}, {Type::special_key, 134}};
  for (const auto& key : expected) {
    InputEvent e;
    ASSERT_TRUE(p.next_event(0, 0, actions.files, e));
    EXPECT_EQ(e.type, key.first);
    EXPECT_EQ(e.code, key.second);
  }
  InputEvent e;
  EXPECT_FALSE(p.next_event(0, 0, actions.files, e));
}

TEST(ScriptPlayer, FileCommandsRunInOrderWithoutTakingAPoll) {
  ScriptPlayer p = player_of("record a.gif\nshot b.png\nmove 9 0\nrecord stop\nwait 1000\n");
  Actions actions;
  InputEvent e;
  ASSERT_TRUE(p.next_event(0, 0, actions.files, e));
  EXPECT_EQ(e.type, Type::pointer_move);
  EXPECT_EQ(actions.done, (std::vector<std::string>{"record a.gif", "shot b.png"}));
  EXPECT_FALSE(p.next_event(0, 0, actions.files, e));
  EXPECT_EQ(actions.done.back(), "stop");
}

TEST(ScriptPlayer, EndAndTheLastLineSwitchOff) {
  for (const char* text : {"move 1 1\nend\nmove 2 2\n", "move 1 1\n", ""}) {
    SCOPED_TRACE(text);
    ScriptPlayer p = player_of(text);
    Actions actions;
    InputEvent e;
    if (*text != '\0') {
      ASSERT_TRUE(p.next_event(0, 0, actions.files, e));
      EXPECT_EQ(e.type, Type::pointer_move);
    }
    for (int again = 0; again < 2; ++again) {
      ASSERT_TRUE(p.next_event(0, 0, actions.files, e));
      EXPECT_EQ(e.type, Type::quit);
      EXPECT_EQ(e.status, 0);
    }
    EXPECT_TRUE(p.finished());
  }
}

// In a window the user goes on after the last line: only `end` quits.
TEST(ScriptPlayer, InAWindowOnlyEndSwitchesOff) {
  platform::Script s;
  std::string error;
  for (const bool ends : {false, true}) {
    SCOPED_TRACE(ends);
    ASSERT_TRUE(
        platform::parse_script(ends ? "speed 0.5\nend\n" : "speed 0.5\n", "play.txt", s, error));
    ScriptPlayer p(s, 0, 0, false);
    Actions actions;
    InputEvent e;
    ASSERT_TRUE(p.next_event(0, 0, actions.files, e));
    EXPECT_EQ(e.type, Type::speed);
    EXPECT_EQ(e.speed, 0.5);
    for (int again = 0; again < 2; ++again) {
      EXPECT_EQ(p.next_event(kMs, 1, actions.files, e), ends);
      if (ends) {
        EXPECT_EQ(e.type, Type::quit);
      }
    }
  }
}

TEST(ScriptPlayer, AFileThatCannotBeWrittenEndsTheRunWithItsLine) {
  ScriptPlayer p = player_of("move 1 1\n\nshot fail.png\nmove 2 2\n");
  Actions actions;
  InputEvent e;
  ASSERT_TRUE(p.next_event(0, 0, actions.files, e));
  testing::internal::CaptureStderr();
  ASSERT_TRUE(p.next_event(0, 0, actions.files, e));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "play.txt:3: cannot be written\n");
  EXPECT_EQ(e.type, Type::quit);
  EXPECT_EQ(e.status, platform::kScriptFileFailed);
  ASSERT_TRUE(p.next_event(0, 0, actions.files, e));
  EXPECT_EQ(e.status, platform::kScriptFileFailed) << "stays switched off";
}

// A script read as it plays gives the same events at the same polls as the
// same text read whole; a line that no longer reads when the player reaches
// it (the file was written over) ends the run as a file that cannot be
// written does, with its line.
TEST(ScriptPlayer, AScriptReadAsItPlaysStopsAtALineThatNoLongerReads) {
  const std::string file = fresh_folder("player_stream") + "/s.script";
  const std::string text = "wait 10\nmove 1 0\n# a comment\nwait 10\nmove 2 0\nwait 10\n";
  write_text(file, text);
  platform::Script s;
  std::string error;
  ASSERT_TRUE(platform::load_script(file, s, error)) << error;
  ScriptPlayer streamed(s, 0, 0);
  expect_polls(
      streamed,
      {{0, 0, false, 0}, {10 * kMs, 0, true, 1}, {15 * kMs, 0, false, 0}, {20 * kMs, 0, true, 2}});

  // Comments longer than the chunks the reader takes, so that the changed
  // line is read only when the player comes to it.
  std::string comments;
  for (int i = 0; i < 20000; ++i) comments += "# a comment\n";
  write_text(file, "wait 10\nmove 1 0\n" + comments + "wait 10\nmove 2 0\n");
  ASSERT_TRUE(platform::load_script(file, s, error)) << error;
  ScriptPlayer changed(s, 0, 0);
  write_text(file, "wait 10\nmove 1 0\n" + comments + "wait x\n");
  Actions actions;
  InputEvent e;
  testing::internal::CaptureStderr();
  ASSERT_TRUE(changed.next_event(10 * kMs, 0, actions.files, e));
  EXPECT_EQ(e.type, Type::pointer_move);
  EXPECT_EQ(changed.due_ns(0), 0u);
  ASSERT_TRUE(changed.next_event(10 * kMs, 0, actions.files, e));
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(e.type, Type::quit);
  EXPECT_EQ(e.status, platform::kScriptFileFailed);
  EXPECT_NE(said.find(":20003: wait needs one whole number of milliseconds"), std::string::npos)
      << said;
}

// frames on a screen that stays still would never end: an hour of emulated
// time with no frame shown ends the run with its line; a frame shown in the
// hour starts it again.
TEST(ScriptPlayer, FramesWithNothingShownForAnHourEndTheRun) {
  constexpr uint64_t kHour = 3600ull * 1000 * kMs;
  ScriptPlayer p = player_of("wait 1000\nframes 2\nend\n");
  Actions actions;
  InputEvent e;
  EXPECT_FALSE(p.next_event(1000 * kMs, 0, actions.files, e));
  EXPECT_FALSE(p.next_event(1000 * kMs + kHour - 1, 0, actions.files, e));
  EXPECT_FALSE(p.next_event(1000 * kMs + kHour, 1, actions.files, e)) << "a frame came in the hour";
  EXPECT_FALSE(p.next_event(1000 * kMs + 2 * kHour - 1, 1, actions.files, e));
  testing::internal::CaptureStderr();
  ASSERT_TRUE(p.next_event(1000 * kMs + 2 * kHour, 1, actions.files, e));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "play.txt:2: frames 2: no frame shown for an hour\n");
  EXPECT_EQ(e.type, Type::quit);
  EXPECT_EQ(e.status, platform::kScriptFileFailed);
}

// A host that sleeps until the player's due moment misses nothing: before it
// nothing comes, at it the next command is carried out.
TEST(ScriptPlayer, DueIsWhenTheNextCommandComes) {
  constexpr uint64_t kHour = 3600ull * 1000 * kMs;
  ScriptPlayer p = player_of("wait 10\nmove 1 0\nframes 1\nmove 2 0\nframes 1\nend\n", 0, 0);
  Actions actions;
  InputEvent e;
  EXPECT_EQ(p.due_ns(0), 10 * kMs);
  EXPECT_FALSE(p.next_event(10 * kMs - 1, 0, actions.files, e));
  EXPECT_EQ(p.due_ns(0), 10 * kMs);
  ASSERT_TRUE(p.next_event(10 * kMs, 0, actions.files, e));
  EXPECT_EQ(e.x, 1);
  EXPECT_EQ(p.due_ns(0), 10 * kMs + kHour) << "frames with a still screen";
  EXPECT_EQ(p.due_ns(1), 0u) << "the frame has come";
  ASSERT_TRUE(p.next_event(11 * kMs, 1, actions.files, e));
  EXPECT_EQ(e.x, 2);
  EXPECT_EQ(p.due_ns(1), 11 * kMs + kHour);
  ASSERT_TRUE(p.next_event(12 * kMs, 2, actions.files, e));
  EXPECT_EQ(e.type, Type::quit);
  EXPECT_EQ(p.due_ns(2), 0u) << "switched off";
}

// After the last line a window's player has nothing more to give, unless the
// script ends with end.
TEST(ScriptPlayer, InAWindowNothingIsDueAfterTheLastLine) {
  platform::Script s;
  std::string error;
  ASSERT_TRUE(platform::parse_script("move 1 1\n", "play.txt", s, error));
  ScriptPlayer p(s, 0, 0, false);
  Actions actions;
  InputEvent e;
  EXPECT_EQ(p.due_ns(0), 0u);
  ASSERT_TRUE(p.next_event(0, 0, actions.files, e));
  EXPECT_EQ(p.due_ns(0), UINT64_MAX);
}

}  // namespace
