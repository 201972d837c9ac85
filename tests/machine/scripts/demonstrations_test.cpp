// The scripts a teacher starts by name or by values: what they type and do,
// what they refuse, and how they hand the machine over to the user.
#include "platform/machine/scripts/demonstrations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/bottoni.h"
#include "app/fatti.h"
#include "platform/machine/scripts/lesson_texts.h"
#include "platform/machine/scripts/script_player.h"

namespace {

using platform::InputEvent;
using platform::Script;
using platform::ScriptCommand;
using platform::ScriptPlayer;

// The text typed by a script: every key event's code, in order.
std::string typed(const Script& s) {
  std::string text;
  for (const ScriptCommand& c : s.commands) {
    for (const InputEvent& e : c.events) {
      if (e.type == InputEvent::Type::key) text += static_cast<char>(e.code);
    }
  }
  return text;
}

TEST(Demonstrations, ValuesAreTypedAsTheEntryTakesThem) {
  struct Case {
    const char* values;
    const char* typed;  // null: refused
  } cases[] = {
      {"1;0;1;2", "1\r0\r1\r2\r"},
      {"0,5;-1;0.25;10", "0.5\r-1\r0.25\r10\r"},
      {"-0;007;3,0;1", "-0\r007\r3.0\r1\r"},
      {"1;2;3", nullptr},
      {"1;2;3;4;5", nullptr},
      {"1;;3;4", nullptr},
      {".5;1;1;1", nullptr},
      {"1.;1;1;1", nullptr},
      {"1e3;1;1;1", nullptr},
      {"+1;1;1;1", nullptr},
      {"1;2;3;4 ", "1\r2\r3\r4\r"},
      {"1; 0; 1; 2", "1\r0\r1\r2\r"},
      {" 0,5\t; -1 ;1;2", "0.5\r-1\r1\r2\r"},
      {"1; ;3;4", nullptr},
      {"1;- 2;3;4", nullptr},
      {"1;2 5;3;4", nullptr},
      {"1,5,5;1;1;1", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.values);
    Script s;
    std::string error;
    const bool ok = platform::values_script(c.values, {}, {}, s, error);
    ASSERT_EQ(ok, c.typed != nullptr) << error;
    if (!ok) {
      EXPECT_EQ(error.find('\n'), std::string::npos);
      EXPECT_NE(error.find(c.values), std::string::npos) << error;
      continue;
    }
    EXPECT_EQ(typed(s), c.typed);
    EXPECT_TRUE(s.hands_over);
  }
}

// The values script presses where the program's facts say, and those points
// lie on the buttons they name: moving a button without its point shows here.
TEST(Demonstrations, ValuesPressTheProgramsButtons) {
  Script s;
  std::string error;
  ASSERT_TRUE(platform::values_script("1;0;1;2", fatti.values_entry, fatti.values_start, s, error));
  std::vector<platform::ScreenPoint> pressed;
  platform::ScreenPoint at;
  for (const ScriptCommand& c : s.commands) {
    for (const InputEvent& e : c.events) {
      if (e.type == InputEvent::Type::pointer_move) at = {e.x, e.y};
      if (e.type == InputEvent::Type::button_down) pressed.push_back(at);
    }
  }
  ASSERT_EQ(pressed.size(), 2u);
  const struct {
    const opzione& button;
    platform::ScreenPoint point;
  } buttons[] = {{op_new, pressed[0]}, {op_draw, pressed[1]}};
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.button.otitolo);
    EXPECT_GT(b.point.x, b.button.ominx);
    EXPECT_LT(b.point.x, b.button.omaxx);
    EXPECT_GT(b.point.y, b.button.ominy);
    EXPECT_LT(b.point.y, b.button.omaxy);
  }
}

// A lesson played by name writes nothing; it ends on its pause, where the
// window and the page hold it for the teacher.
TEST(Demonstrations, EveryLessonShowsOnlyHandsOverAndEndsOnAPause) {
  ASSERT_EQ(platform::lesson_texts().size(), 5u);
  for (const auto& lesson : platform::lesson_texts()) {
    SCOPED_TRACE(std::string(lesson.name));
    Script s;
    std::string error;
    ASSERT_TRUE(platform::lesson_script(std::string(lesson.name), s, error)) << error;
    EXPECT_TRUE(s.hands_over);
    EXPECT_FALSE(s.commands.empty());
    for (const ScriptCommand& c : s.commands) {
      EXPECT_TRUE(c.kind == ScriptCommand::Kind::wait || c.kind == ScriptCommand::Kind::input ||
                  c.kind == ScriptCommand::Kind::frames || c.kind == ScriptCommand::Kind::pause)
          << "line " << c.line;
    }
    EXPECT_EQ(s.commands.back().kind, ScriptCommand::Kind::pause);
    EXPECT_NE(typed(s).find('\r'), std::string::npos) << "it enters values";
  }
  Script s;
  std::string error;
  EXPECT_FALSE(platform::lesson_script("shock", s, error));
  EXPECT_EQ(error,
            "no lesson called \"shock\" (sorgente_ferma or at_rest, piu_lenta_dell_onda or "
            "slower_than_wave, piu_veloce_dell_onda or faster_than_wave, in_accelerazione or "
            "accelerating, due_osservatori or two_observers)");
}

// A lesson answers to its file's name and to its Italian one, in any case,
// and plays the same script by either.
TEST(Demonstrations, ALessonTakesItsItalianNameAndAnyCase) {
  const struct {
    const char* name;
    const char* file;
  } names[] = {
      {"sorgente_ferma", "at_rest"},
      {"piu_lenta_dell_onda", "slower_than_wave"},
      {"piu_veloce_dell_onda", "faster_than_wave"},
      {"in_accelerazione", "accelerating"},
      {"Sorgente_Ferma", "at_rest"},
      {"AT_REST", "at_rest"},
      {"In_Accelerazione", "accelerating"},
  };
  for (const auto& n : names) {
    SCOPED_TRACE(n.name);
    Script by_name, by_file;
    std::string error;
    ASSERT_TRUE(platform::lesson_script(n.name, by_name, error)) << error;
    ASSERT_TRUE(platform::lesson_script(n.file, by_file, error)) << error;
    EXPECT_EQ(typed(by_name), typed(by_file));
    EXPECT_EQ(by_name.commands.size(), by_file.commands.size());
  }
  Script s;
  std::string error;
  for (const char* near : {"sorgente ferma", "sorgente_ferm", "at_rest ", "più_lenta_dell_onda"}) {
    EXPECT_FALSE(platform::lesson_script(near, s, error)) << near;
  }
}

bool no_files(const platform::FileRequest&, std::string&) {
  return false;
}

// Every event a player yields from t = 0 to 10 s in steps of 10 ms.
int events_played(ScriptPlayer& player, bool& quit) {
  int count = 0;
  quit = false;
  for (uint64_t ms = 0; ms <= 10000; ms += 10) {
    InputEvent e;
    while (player.next_event(ms * 1'000'000, 0, no_files, e)) {
      if (e.type == InputEvent::Type::quit) {
        quit = true;
        return count;
      }
      ++count;
    }
  }
  return count;
}

TEST(Demonstrations, AHandingOverScriptLeavesTheMachineRunning) {
  Script s;
  std::string error;
  ASSERT_TRUE(platform::values_script("1;0;1;2", fatti.values_entry, fatti.values_start, s, error));
  ScriptPlayer player(s, 0, 0);
  bool quit = true;
  EXPECT_GT(events_played(player, quit), 8);
  EXPECT_FALSE(quit) << "its end switches nothing off";
  EXPECT_TRUE(player.finished());

  s.hands_over = false;  // as a script of its own it ends the run
  ScriptPlayer ending(s, 0, 0);
  events_played(ending, quit);
  EXPECT_TRUE(quit);
}

TEST(Demonstrations, TheUsersPressOrKeyTakesOver) {
  Script s;
  std::string error;
  ASSERT_TRUE(platform::lesson_script("at_rest", s, error));
  InputEvent move;
  move.type = InputEvent::Type::pointer_move;
  InputEvent press;
  press.type = InputEvent::Type::button_down;
  InputEvent key;
  key.type = InputEvent::Type::key;
  for (const InputEvent& taking : {press, key}) {
    ScriptPlayer player(s, 0, 0);
    EXPECT_FALSE(player.user_input(move)) << "moving the mouse only watches";
    EXPECT_TRUE(player.user_input(taking));
    bool quit = true;
    EXPECT_EQ(events_played(player, quit), 0);
    EXPECT_FALSE(quit);
  }
  s.hands_over = false;  // a script of one's own plays on beside the user
  ScriptPlayer beside(s, 0, 0);
  EXPECT_FALSE(beside.user_input(press));
  EXPECT_FALSE(beside.finished());
}

}  // namespace
