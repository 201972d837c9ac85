// Input scripts: one command a line that drives the machine as a user would
// (pointer, buttons, keys), lets time or frames pass, and takes screenshots and
// recordings. The reader (script_commands.cpp) checks the whole script before
// anything runs; the machine plays it (script_player.h).
#pragma once

#include <cstdint>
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
    pause
  };
  Kind kind = Kind::end;
  int line = 0;
  uint64_t count = 0;              // wait: milliseconds; at: nanoseconds; frames: presents
  std::vector<InputEvent> events;  // input: move, press, release, key, or a typed text
  std::string path;                // shot, record: resolved against the script's folder
  std::string given;               // shot, record: the path as the line gives it
  double speed = 1;                // speed: the machine's speed from now on
};

struct Script {
  std::string file_name;  // as given, for messages
  std::string folder;     // where relative paths start; empty for the working folder
  std::vector<ScriptCommand> commands;
  // A demonstration beside the user (a lesson, values to enter): its end
  // leaves the machine running, and the user's first press or key ends it.
  bool hands_over = false;
};

// The longest script file load_script reads: far beyond any lesson, and what
// its commands cost in memory stays small.
constexpr size_t kMaxScriptBytes = 1 << 20;

// Parses a whole script. On the first malformed line returns false with
// "FILE:LINE: what is wrong" in error, the line's own text shown cut short and
// with unprintable bytes as \xHH. A leading UTF-8 byte-order mark is skipped.
bool parse_script(const std::string& text, const std::string& file_name, Script& out,
                  std::string& error);
// Reads and parses a script file, or the text a host holds under its name
// (held_files.h); an unreadable file, a folder and a file longer than
// kMaxScriptBytes are errors as well.
bool load_script(const std::string& file_name, Script& out, std::string& error);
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
