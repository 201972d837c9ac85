// Input scripts: one command a line that drives the machine as a user would
// (pointer, buttons, keys), lets time or frames pass, and takes screenshots and
// recordings. The reader (script_reader.cpp) checks the whole script before
// anything runs; the player (script_player.cpp) is the same for every host.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host.h"

namespace platform {

struct ScriptCommand {
  enum class Kind : uint8_t { wait, frames, input, shot, record, record_stop, end, speed };
  Kind kind = Kind::end;
  int line = 0;
  uint64_t count = 0;              // wait: milliseconds; frames: presents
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
// Reads and parses a script file; an unreadable file, a folder and a file
// longer than kMaxScriptBytes are errors as well.
bool load_script(const std::string& file_name, Script& out, std::string& error);
// Holds text as the script file of that name, for a host without files (the
// page hands in the lesson it opened): load_script then reads it, with the
// same checks, instead of the disk. A later call replaces it.
void hold_script_file(const std::string& file_name, std::string text);

// Replays that leave the user in charge: the files a script writes go into
// folder (relative paths start there), or nowhere at all.
void place_script_files(Script& script, const std::string& folder);
void skip_script_files(Script& script);

// The name a `key` line gives this key, or null when it has none.
const char* script_key_name(const InputEvent& key);

// What a host does for the script's file commands. Each returns false with a
// one-line reason when the file cannot be written.
class ScriptActions {
 public:
  virtual ~ScriptActions() = default;
  virtual bool shot(const std::string& path, std::string& error) = 0;  // the screen as last shown
  virtual bool record_start(const std::string& path, std::string& error) = 0;
  virtual bool record_stop(std::string& error) = 0;
};

// Exit status of a run whose script could not write one of its files, or could
// not go on.
constexpr int kScriptFileFailed = kFilesFailed;

// Plays a script on a host's time line. The host calls next_event at most once
// per poll with its clock and its count of presents; the player carries out the
// file commands that are due and yields at most one input event. `end`, the end
// of the script and a file that cannot be written yield a quit event (status 0,
// 0 and kScriptFileFailed; the reason of a failure goes to standard error), and
// so does, with kScriptFileFailed, a `frames` with no frame shown for an hour.
// A `speed` line yields a speed event. In a window, where the user goes on once
// the lines run out, only `end` and a failure quit.
class ScriptPlayer {
 public:
  // Times in the script count from start_ns, frames from start_frames.
  ScriptPlayer(Script script, uint64_t start_ns, uint64_t start_frames,
               bool quit_at_last_line = true);

  bool next_event(uint64_t now_ns, uint64_t frames_shown, ScriptActions& actions,
                  InputEvent& event);

  // When next_event may next have something to do, on its time line, for a host
  // that sleeps until then: 0 when something is due now, the end of a wait,
  // the moment a frames command with a still screen fails; UINT64_MAX when
  // only the user's input can change anything.
  uint64_t due_ns(uint64_t frames_shown) const;

  // Every command has been carried out.
  bool finished() const { return next_ >= script_.commands.size(); }
  const Script& script() const { return script_; }
  // The user's own input: a script that hands over stops playing at a press or
  // a key; true when it has stopped.
  bool user_input(const InputEvent& event);

 private:
  // Moves on to the next command, which is reached at (now_ns, frames).
  void advance(uint64_t now_ns, uint64_t frames);
  bool fail(const ScriptCommand& command, const std::string& error, InputEvent& event);

  Script script_;
  size_t next_ = 0;              // command being carried out
  size_t event_index_ = 0;       // within an input command
  uint64_t due_ns_ = 0;          // wait: when it is over
  uint64_t due_frames_ = 0;      // frames: the count of presents that ends it
  uint64_t frames_seen_ = 0;     // frames: the count at the last change
  uint64_t still_since_ns_ = 0;  // frames: when it last changed
  int quit_status_ = 0;
  bool quit_at_last_line_ = true;
  bool quit_ = false;  // `end` or a failure was reached
};

}  // namespace platform
