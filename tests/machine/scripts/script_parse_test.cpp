// Reading input scripts: what each command gives, and what a malformed line says.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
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
  struct Case {
    std::string file;
    std::string error;
  };
  const Case cases[] = {
      {"/nonexistent/lesson.txt", "/nonexistent/lesson.txt: cannot be read"},
      {folder, folder + ": a folder, not a script"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Script s;
    std::string error;
    EXPECT_FALSE(platform::load_script(c.file, s, error));
    EXPECT_EQ(error, c.error);
  }
}

bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The commands a script read as it plays gives, one by one.
std::vector<ScriptCommand> commands_of(const Script& s) {
  std::vector<ScriptCommand> commands;
  platform::ScriptCursor cursor(s);
  std::string error;
  while (const ScriptCommand* c = cursor.next(error)) commands.push_back(*c);
  EXPECT_EQ(error, "");
  return commands;
}

// A file far longer than the most the reader holds is read as a stream: its
// commands are the ones the whole text gives, and a fault on its last line
// still stops it before any command is taken, with the line's own message.
TEST(ScriptParse, AScriptFileLongerThanTheReadersMemoryIsReadAsAStream) {
  const std::string folder = fresh_folder("script_stream");
  const std::string file = folder + "/long.script";
  std::string text = "\xEF\xBB\xBF# a long session\r\n";
  for (int i = 0; text.size() <= 3 * platform::kMaxScriptBytes; ++i) {
    text += "at " + std::to_string(i / 125) + "." + std::to_string(100 + i % 125) + "\n";
    text += "move " + std::to_string(i % 640) + " " + std::to_string(i % 480) + "\n";
  }
  text += "type a b\nrecord r.gif\nrecord stop";  // the last line without an LF
  write_text(file, text);
  const Script whole = parsed(text, file);
  Script s;
  std::string error;
  ASSERT_TRUE(platform::load_script(file, s, error)) << error;
  EXPECT_TRUE(s.commands.empty()) << "the commands are read as they play";
  const std::vector<ScriptCommand> streamed = commands_of(s);
  ASSERT_EQ(streamed.size(), whole.commands.size());
  for (size_t i = 0; i < streamed.size(); ++i) {
    const ScriptCommand &a = streamed[i], &b = whole.commands[i];
    ASSERT_TRUE(a.kind == b.kind && a.line == b.line && a.count == b.count &&
                a.events.size() == b.events.size() && a.path == b.path)
        << "command " << i << " of line " << b.line;
  }

  struct Fault {
    std::string tail, error;
  };
  // The line after the one without an LF.
  const int last = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 2;
  const Fault faults[] = {
      {"\nmove 640 0\n",
       ":" + std::to_string(last) + ": move needs X Y on the screen (0 to 639, 0 to 479)"},
      {"\n" + std::string(platform::kMaxScriptBytes + 1, 'w') + "\n",
       ":" + std::to_string(last) + ": longer than 1048576 bytes, the most a line may be"},
  };
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.error);
    write_text(file, text + f.tail);
    EXPECT_FALSE(platform::load_script(file, s, error));
    EXPECT_TRUE(ends_with(error, f.error)) << error;
  }
}

// The player reads the file it was given even when an editor replaces it
// meanwhile; a line that no longer reads as the first pass read it stops the
// run as a file that cannot be written does.
TEST(ScriptParse, TheSecondPassReadsTheFileTheFirstChecked) {
  const std::string folder = fresh_folder("script_second_pass");
  const std::string file = folder + "/l.script";
  write_text(file, "wait 5\nframes 2\n");
  Script s;
  std::string error;
  ASSERT_TRUE(platform::load_script(file, s, error)) << error;
  write_text(file + ".new", "jump\n");
  ASSERT_EQ(std::rename((file + ".new").c_str(), file.c_str()), 0);
  EXPECT_EQ(commands_of(s).size(), 2u);

  write_text(file, "wait 5\nframes 2\n");
  ASSERT_TRUE(platform::load_script(file, s, error)) << error;
  write_text(file, "wait 5\njump\n");  // the same file, written over
  platform::ScriptCursor cursor(s);
  EXPECT_NE(cursor.next(error), nullptr);
  EXPECT_EQ(cursor.next(error), nullptr);
  EXPECT_TRUE(ends_with(error, ":2: no command called \"jump\"")) << error;
}

// A script that cannot be read twice, from a pipe, is held whole: up to the
// most the reader holds, and refused beyond it as before anything runs.
TEST(ScriptParse, AScriptFromAPipeIsHeldWholeUpToTheLimit) {
  const std::string fifo = fresh_folder("script_pipe") + "/pipe.script";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  void (*const previous)(int) = std::signal(SIGPIPE, SIG_IGN);  // the reader stops early
  struct Case {
    std::string text, error;
  };
  const Case cases[] = {
      {"wait 5\nframes 2\n", ""},
      {std::string(platform::kMaxScriptBytes + 1, '\n'),
       ": longer than 1048576 bytes, the most a script may be"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    std::thread writer([&] {
      const int fd = open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
      if (fd < 0) return;
      for (size_t at = 0; at < c.text.size();) {
        const ssize_t n = write(fd, c.text.data() + at, c.text.size() - at);
        if (n <= 0) break;
        at += static_cast<size_t>(n);
      }
      close(fd);
    });
    Script s;
    std::string error;
    const bool read = platform::load_script(fifo, s, error);
    writer.join();
    EXPECT_EQ(read, c.error.empty());
    EXPECT_TRUE(ends_with(error, c.error)) << error;
    if (read) {
      EXPECT_EQ(commands_of(s).size(), 2u);
    }
  }
  std::signal(SIGPIPE, previous);
}

// What a host hands in, the page's opened lesson, reads as its file would.
TEST(ScriptParse, AHeldScriptIsReadInsteadOfTheDisk) {
  const std::string name = "/held/lezione.script";  // no such file
  platform::hold_file(name, "wait 5\nframes 2\n");
  Script s;
  std::string error;
  ASSERT_TRUE(platform::load_script(name, s, error)) << error;
  platform::hold_file(name, "");  // the text taken stays the reader's
  EXPECT_EQ(commands_of(s).size(), 2u);
  EXPECT_EQ(s.file_name, name);

  struct Case {
    std::string file, text, error;
  };
  const Case cases[] = {
      {name, "wait 5\nfly\n", name + ":2: no command called \"fly\""},
      {name, "\n\n" + std::string(platform::kMaxScriptBytes + 1, '#'),
       name + ":3: longer than 1048576 bytes, the most a line may be"},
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
