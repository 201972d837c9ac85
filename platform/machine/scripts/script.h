// Input scripts: one command a line that drives the machine as a user would
// (pointer, buttons, keys), lets time or frames pass, and takes screenshots and
// recordings. The reader (script_commands.cpp) checks the whole script before
// anything runs; the machine plays it (script_player.h). A script file is read
// as a stream: checked whole in a first pass, then read again line by line as
// it plays, so that its length costs no memory.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/host.h"

namespace platform {

struct ScriptCommand {
  enum class Kind : uint8_t {
    wait,
    at,
    frames,
    input,
    shot,
    record,
    record_stop,
    end,
    speed,
    observer_table,
    pause,
  };
  Kind kind = Kind::end;
  int line = 0;
  uint64_t count = 0;              // wait: milliseconds; at: nanoseconds; frames: presents
  std::vector<InputEvent> events;  // input: move, press, release, key, or a typed text
  std::string path;   // shot, record, observer_table: resolved against the script's folder
  std::string given;  // shot, record, observer_table: the path as the line gives it
  double speed = 1;   // speed: the machine's speed from now on
};

class ScriptSource;

// Where the file commands of a script read as it plays write.
enum class ScriptFilesRule : uint8_t { beside_script, in_folder, skipped };

struct Script {
  std::string file_name;  // as given, for messages
  std::string folder;     // where relative paths start; empty for the working folder
  // A script read whole (parse_script: a lesson, values to enter, a test's text).
  std::vector<ScriptCommand> commands;
  // A script read as it plays (load_script): commands stays empty, and its
  // lines are read from here again as the player reaches them, their files
  // placed by files (place_script_files, skip_script_files).
  std::shared_ptr<const ScriptSource> source;
  ScriptFilesRule files = ScriptFilesRule::beside_script;
  std::string files_folder;  // in_folder: where relative paths start
  // A demonstration beside the user (a lesson, values to enter): its end
  // leaves the machine running, and the user's first press or key ends it.
  bool hands_over = false;
};

// The most of a script the reader holds at once: a line of a script file, or
// the whole of one that cannot be read twice (a pipe). Far beyond any line,
// and what a script costs in memory stays small whatever its length.
constexpr size_t kMaxScriptBytes = 1 << 20;

// Parses a whole script. On the first malformed line returns false with
// "FILE:LINE: what is wrong" in error, the line's own text shown cut short and
// with unprintable bytes as \xHH. A leading UTF-8 byte-order mark is skipped.
bool parse_script(const std::string& text, const std::string& file_name, Script& out,
                  std::string& error);
// Reads a script file, or the text a host holds under its name (held_files.h),
// through to its end as parse_script would, keeping none of its commands: out
// reads them again as it plays (ScriptCursor). An unreadable file, a folder, a
// line longer than kMaxScriptBytes and a pipe that gives more are errors as
// well.
bool load_script(const std::string& file_name, Script& out, std::string& error);
// Checks a script's text as load_script checks a file's, keeping none of its
// commands (the page's check of a file it is given).
bool check_script(const std::string& text, const std::string& file_name, std::string& error);
// A script's commands in order, one at a time, as the player takes them: its
// commands, or the lines of its source read again, checked as the first pass
// checked them and their files placed. The script outlives the cursor.
class ScriptCursor {
 public:
  explicit ScriptCursor(const Script& script);
  ~ScriptCursor();
  ScriptCursor(const ScriptCursor&) = delete;
  ScriptCursor& operator=(const ScriptCursor&) = delete;

  // The next command, held until the call after: null at the end, or with
  // error ("FILE:LINE: what") when the line does not read as it did (the file
  // changed) or its file name leaves the folder of place_script_files. A
  // script's commands are handed as they are, not copied.
  const ScriptCommand* next(std::string& error);

 private:
  struct Lines;
  const Script& script_;
  size_t index_ = 0;  // of commands
  std::unique_ptr<Lines> lines_;
};
// Replays that leave the user in charge: the files a script writes go into
// folder (relative paths start there), or nowhere at all. A name that would
// leave folder (absolute, or climbing out with ..) is refused before anything
// runs, with "FILE:LINE: …" naming it in error.
bool place_script_files(Script& script, const std::string& folder, std::string& error);
void skip_script_files(Script& script);

// The name a `key` line gives this key, or null when it has none.
const char* script_key_name(const InputEvent& key);

// Exit status of a run whose script could not write one of its files, or could
// not go on.
constexpr int kScriptFileFailed = kFilesFailed;

}  // namespace platform
