// Reading input scripts: what each command gives, and what a malformed line says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/hosts/shared/held_files.h"
#include "platform/machine/scripts/script.h"
#include "tests/support/test_files.h"

namespace {

using platform::InputEvent;
using platform::Script;
using platform::ScriptCommand;
using Type = InputEvent::Type;

Script parsed(const std::string& text, const std::string& file = "lesson.txt") {
  Script s;
  std::string error;
  EXPECT_TRUE(platform::parse_script(text, file, s, error)) << error;
  return s;
}

// The keys of one command line, as (type, code) pairs.
std::vector<std::pair<Type, int>> keys_of(const std::string& line) {
  std::vector<std::pair<Type, int>> keys;
  const Script s = parsed(line);
  if (s.commands.size() != 1) return keys;
  for (const InputEvent& e : s.commands[0].events) keys.emplace_back(e.type, e.code);
  return keys;
}

TEST(ScriptParse, MalformedLinesSayFileLineAndWhat) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"jump 3", "s.txt:1: no command called \"jump\""},
      {"# comment\n\nwait",
       "s.txt:3: wait needs one whole number of milliseconds (0 to 4294967295)"},
      {"wait -5", "s.txt:1: wait needs one whole number of milliseconds (0 to 4294967295)"},
      {"wait 4294967296", "s.txt:1: wait needs one whole number of milliseconds (0 to 4294967295)"},
      {"wait 10 20", "s.txt:1: wait needs one whole number of milliseconds (0 to 4294967295)"},
      {"frames 1.5", "s.txt:1: frames needs one whole number of frames (0 to 4294967295)"},
      {"move 640 0", "s.txt:1: move needs X Y on the screen (0 to 639, 0 to 479)"},
      {"move 0 480", "s.txt:1: move needs X Y on the screen (0 to 639, 0 to 479)"},
      {"move 10", "s.txt:1: move needs X Y on the screen (0 to 639, 0 to 479)"},
      {"press", "s.txt:1: press needs left, right or middle"},
      {"release LEFT", "s.txt:1: release needs left, right or middle"},
      {"key f13",
       "s.txt:1: key needs one of up, down, left, right, enter, escape, backspace, tab, "
       "f1 to f12, home, end, pageup, pagedown, insert, delete"},
      {"speed",
       "s.txt:1: speed needs a number 0.015625 to 64, or 0 (1 as recorded, 2 twice as fast, 0 "
       "fastest)"},
      {"speed -1",
       "s.txt:1: speed needs a number 0.015625 to 64, or 0 (1 as recorded, 2 twice as fast, 0 "
       "fastest)"},
      {"speed 1e3",
       "s.txt:1: speed needs a number 0.015625 to 64, or 0 (1 as recorded, 2 twice as fast, 0 "
       "fastest)"},
      {"speed 2.",
       "s.txt:1: speed needs a number 0.015625 to 64, or 0 (1 as recorded, 2 twice as fast, 0 "
       "fastest)"},
      {"type", "s.txt:1: type needs a TEXT"},
      {"type a\\tb", "s.txt:1: type: \\t is not an escape (\\n \\b \\e \\\\)"},
      {"type ab\\", "s.txt:1: type: a lone \\ at the end (\\\\ types a backslash)"},
      {"type \xE0\x80", "s.txt:1: type: the text is not UTF-8"},
      {"type \xC3", "s.txt:1: type: the text is not UTF-8"},
      {"type 5\xE2\x82\xAC", "s.txt:1: type: no key gives \"\xE2\x82\xAC\""},
      {"shot picture.bmp", "s.txt:1: shot needs a FILE.png"},
      {"shot", "s.txt:1: shot needs a FILE.png"},
      {"record", "s.txt:1: record needs a FILE.gif, or stop"},
      {"record stop", "s.txt:1: record stop, but nothing is being recorded"},
      {"record a.gif\nrecord b.gif",
       "s.txt:2: record, but a recording is running (record stop ends it)"},
      {"end now", "s.txt:1: end takes nothing after it"},
      {"pause 5", "s.txt:1: pause takes nothing after it"},
      {"wait 1\r\nwait x\r\n",
       "s.txt:2: wait needs one whole number of milliseconds (0 to 4294967295)"},
      {"\xEF\xBB\xBF\xEF\xBB\xBFwait 1", "s.txt:1: no command called \"\xEF\xBB\xBFwait\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Script s;
    std::string error;
    EXPECT_FALSE(platform::parse_script(c.text, "s.txt", s, error));
    EXPECT_EQ(error, c.error);
  }
}

// Lines whose bytes would do harm as they are: a file name that a NUL or a
// control character cuts short, and text echoed raw to a terminal. Error lines
// show the script's text cut to 80 characters, unprintable bytes as \xHH.
TEST(ScriptParse, ControlBytesAndLongTextAreShownSafely) {
  using namespace std::string_literals;
  struct Case {
    std::string text;
    std::string error;
  };
  const std::string long_name(100, 'x');
  const Case cases[] = {
      {"shot victim.txt\0.png"s,
       "s.txt:1: shot: the file name \"victim.txt\\x00.png\" has a control character"},
      {"record b.script\0.gif"s,
       "s.txt:1: record: the file name \"b.script\\x00.gif\" has a control character"},
      {"shot a\x1b[2J.png",
       "s.txt:1: shot: the file name \"a\\x1B[2J.png\" has a control character"},
      {"wa\0it 5"s, "s.txt:1: no command called \"wa\\x00it\""},
      {"\x1b]0;title\x07", "s.txt:1: no command called \"\\x1B]0;title\\x07\""},
      {"\xC3\xA0\xFF\xC2\x85", "s.txt:1: no command called \"\xC3\xA0\\xFF\\xC2\\x85\""},
      {long_name, "s.txt:1: no command called \"" + long_name.substr(0, 80) + "...\""},
      {"type a\x07", "s.txt:1: type: no key gives \"\\x07\""},
      {"type \\\x01", "s.txt:1: type: \\\\x01 is not an escape (\\n \\b \\e \\\\)"},
      // A real U+FFFD is a character the code page lacks, not a malformed one.
      {"type \xEF\xBF\xBD", "s.txt:1: type: no key gives \"\xEF\xBF\xBD\""},
      {"type \xEF\xBF", "s.txt:1: type: the text is not UTF-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    Script s;
    std::string error;
    EXPECT_FALSE(platform::parse_script(c.text, "s.txt", s, error));
    EXPECT_EQ(error, c.error);
  }
}

TEST(ScriptParse, AByteOrderMarkAtTheStartIsSkipped) {
  const Script s = parsed("\xEF\xBB\xBFwait 5\r\nend\r\n");
  ASSERT_EQ(s.commands.size(), 2u);
  EXPECT_EQ(s.commands[0].kind, ScriptCommand::Kind::wait);
  EXPECT_EQ(s.commands[0].count, 5u);
}

TEST(ScriptParse, CommentsBlanksAndLineNumbers) {
  const Script s =
      parsed("# a lesson\n\n   wait 250   # a quarter second\n\tframes 3\nend\npause # held\n");
  ASSERT_EQ(s.commands.size(), 4u);
  EXPECT_EQ(s.commands[0].kind, ScriptCommand::Kind::wait);
  EXPECT_EQ(s.commands[0].count, 250u);
  EXPECT_EQ(s.commands[0].line, 3);
  EXPECT_EQ(s.commands[1].kind, ScriptCommand::Kind::frames);
  EXPECT_EQ(s.commands[1].count, 3u);
  EXPECT_EQ(s.commands[2].kind, ScriptCommand::Kind::end);
  EXPECT_EQ(s.commands[2].line, 5);
  EXPECT_EQ(s.commands[3].kind, ScriptCommand::Kind::pause);
}

TEST(ScriptParse, PointerAndButtons) {
  const Script s = parsed("move 639 479\npress left\nrelease right\npress middle\n");
  ASSERT_EQ(s.commands.size(), 4u);
  const InputEvent& move = s.commands[0].events.at(0);
  EXPECT_EQ(move.type, Type::pointer_move);
  EXPECT_EQ(move.x, 639);
  EXPECT_EQ(move.y, 479);
  const std::pair<Type, int> buttons[] = {
      {Type::button_down, 0}, {Type::button_up, 1}, {Type::button_down, 2}};
  for (int i = 0; i < 3; ++i) {
    const InputEvent& e = s.commands[static_cast<size_t>(i) + 1].events.at(0);
    EXPECT_EQ(e.type, buttons[i].first);
    EXPECT_EQ(e.button, buttons[i].second);
  }
}

TEST(ScriptParse, TypedTextGivesOneKeyPerCharacter) {
  struct Case {
    const char* line;
    std::vector<int> codes;
  };
  const Case cases[] = {
      {"type 12.5\\n", {'1', '2', '.', '5', 13}},
      {"type a\\bb\\e", {'a', 8, 'b', 27}},
      {"type \\\\n", {'\\', 'n'}},
      {"type  two  spaces ", {' ', 't', 'w', 'o', ' ', ' ', 's', 'p', 'a', 'c', 'e', 's', ' '}},
      {"type # not a comment",
       {'#', ' ', 'n', 'o', 't', ' ', 'a', ' ', 'c', 'o', 'm', 'm', 'e', 'n', 't'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::pair<Type, int>> expected;
    for (int code : c.codes) expected.emplace_back(Type::key, code);
    EXPECT_EQ(keys_of(c.line), expected);
  }
}

TEST(ScriptParse, NamedKeys) {
  struct Case {
    const char* name;
    Type type;
    int code;
  };
  const Case cases[] = {
      {"enter", Type::key, 13},        {"escape", Type::key, 27},
      {"backspace", Type::key, 8},     {"tab", Type::key, 9},
      {"up", Type::special_key, 72},   {"down", Type::special_key, 80},
      {"left", Type::special_key, 75}, {"right", Type::special_key, 77},
      {"f1", Type::special_key, 59},   {"f10", Type::special_key, 68},
      {"f11", Type::special_key, 133}, {"f12", Type::special_key, 134},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::pair<Type, int>> expected = {{c.type, c.code}};
    EXPECT_EQ(keys_of(std::string("key ") + c.name), expected);
  }
}

TEST(ScriptParse, PathsStartFromTheScriptsFolder) {
  struct Case {
    const char* file;
    const char* line;
    const char* path;
  };
  const Case cases[] = {
      {"lessons/one.txt", "shot start.png", "lessons/start.png"},
      {"lessons/one.txt", "shot pictures/start.png", "lessons/pictures/start.png"},
      {"lessons/one.txt", "shot /tmp/start.png", "/tmp/start.png"},
      {"one.txt", "shot start.png", "start.png"},
      {"/one.txt", "shot start.png", "/start.png"},
      {"a/one.txt", "record my run.gif", "a/my run.gif"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const Script s = parsed(c.line, c.file);
    ASSERT_EQ(s.commands.size(), 1u);
    EXPECT_EQ(s.commands[0].path, c.path);
  }
}

TEST(ScriptParse, RecordStopAfterARecording) {
  const Script s = parsed("record a.gif\nrecord stop\nrecord b.gif\n");
  ASSERT_EQ(s.commands.size(), 3u);
  EXPECT_EQ(s.commands[1].kind, ScriptCommand::Kind::record_stop);
}

TEST(ScriptParse, WhatIsNotAReadableScriptFileIsAnError) {
  const std::string folder = fresh_folder("script_parse");
  const std::string big = folder + "/big.script";
  std::string text;
  while (text.size() <= platform::kMaxScriptBytes) text += "wait 0\n";
  write_text(big, text);
  struct Case {
    std::string file;
    std::string error;
  };
  const Case cases[] = {
      {"/nonexistent/lesson.txt", "/nonexistent/lesson.txt: cannot be read"},
      {folder, folder + ": a folder, not a script"},
      {big, big + ": longer than 1048576 bytes, the most a script may be"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Script s;
    std::string error;
    EXPECT_FALSE(platform::load_script(c.file, s, error));
    EXPECT_EQ(error, c.error);
  }
  // The largest script allowed loads.
  text.resize(platform::kMaxScriptBytes - platform::kMaxScriptBytes % 7);
  write_text(big, text);
  Script s;
  std::string error;
  EXPECT_TRUE(platform::load_script(big, s, error)) << error;
  EXPECT_EQ(s.commands.size(), platform::kMaxScriptBytes / 7);
}

// What a host hands in, the page's opened lesson, reads as its file would.
TEST(ScriptParse, AHeldScriptIsReadInsteadOfTheDisk) {
  const std::string name = "/held/lezione.script";  // no such file
  platform::hold_file(name, "wait 5\nframes 2\n");
  Script s;
  std::string error;
  ASSERT_TRUE(platform::load_script(name, s, error)) << error;
  EXPECT_EQ(s.commands.size(), 2u);
  EXPECT_EQ(s.file_name, name);

  struct Case {
    std::string file, text, error;
  };
  const Case cases[] = {
      {name, "wait 5\nfly\n", name + ":2: no command called \"fly\""},
      {name, std::string(platform::kMaxScriptBytes + 1, '\n'),
       name + ": longer than 1048576 bytes, the most a script may be"},
      {"/held/altro.script", "wait 5\n", "/held/altro.script: cannot be read"},  // not held
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    platform::hold_file(name, c.text);
    EXPECT_FALSE(platform::load_script(c.file, s, error));
    EXPECT_EQ(error, c.error);
  }
}

// Speeds in the panel's range, and 0, are a script's; the rest is malformed.
TEST(ScriptParse, SpeedsAreThePanelsRange) {
  for (const char* speed : {"0", "0.015625", "0.0156250", "1", "0.5", "3", "64", "64.000"}) {
    SCOPED_TRACE(speed);
    const Script s = parsed(std::string("speed ") + speed);
    ASSERT_EQ(s.commands.size(), 1u);
    EXPECT_EQ(s.commands[0].kind, ScriptCommand::Kind::speed);
  }
  for (const char* speed : {"0.015624", "0.001", "0.0000000000000000000001", "64.0000001", "65",
                            "10000000000000000905969664"}) {
    SCOPED_TRACE(speed);
    Script s;
    std::string error;
    EXPECT_FALSE(platform::parse_script(std::string("wait 1\nspeed ") + speed, "s.txt", s, error));
    EXPECT_EQ(error,
              "s.txt:2: speed needs a number 0.015625 to 64, or 0 (1 as recorded, 2 twice as "
              "fast, 0 fastest)");
  }
}

// Under SORGENTI_OUTPUT a script's files stay inside that folder: a name that
// is absolute or climbs out of it is refused, naming the file, line and path,
// and no path is changed.
TEST(ScriptParse, FilesPlacedInAFolderStayInsideIt) {
  struct Case {
    const char* given;
    bool inside;
  } cases[] = {
      {"a.png", true},          {"sub/a.png", true},        {"./a.png", true},
      {"sub/../a.png", true},   {"a/b/../../c.png", true},  {"sub//a.png", true},
      {"..a.png", true},        {"sub/..png", true},        {"/abs/victim.png", false},
      {"../victim.png", false}, {"sub/../../a.png", false}, {"./../a.png", false},
      {"../out/a.png", false},  {"a/../../b/c.png", false}, {"//a.png", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    Script s = parsed(std::string("wait 1\nshot ") + c.given + "\nrecord " + c.given + "x.gif" +
                          "\nrecord stop\n",
                      "d/l.script");
    // The recording's name, one component longer at its end, is as inside as the shot's.
    std::string error;
    const bool placed = platform::place_script_files(s, "out", error);
    EXPECT_EQ(placed, c.inside);
    if (c.inside) {
      EXPECT_EQ(error, "");
      EXPECT_EQ(s.commands[1].path, std::string("out/") + c.given);
    } else {
      EXPECT_EQ(error, std::string("d/l.script:2: shot: \"") + c.given +
                           "\" is outside SORGENTI_OUTPUT (a name inside it, without a leading / "
                           "or a .. that leaves it)");
      EXPECT_EQ(s.commands[1].path, std::string(c.given[0] == '/' ? "" : "d/") + c.given);
    }
  }
  // The record line's name is checked as well, with its own line number.
  Script s = parsed("record ../r.gif\nrecord stop\n", "l.script");
  std::string error;
  EXPECT_FALSE(platform::place_script_files(s, "out", error));
  EXPECT_EQ(error,
            "l.script:1: record: \"../r.gif\" is outside SORGENTI_OUTPUT (a name inside it, "
            "without a leading / or a .. that leaves it)");
}

}  // namespace
