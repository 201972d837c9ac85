// Plays an input script on the machine's time line, the same on every host.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/host.h"
#include "platform/machine/scripts/script.h"

namespace platform {

// Where the script's file commands go: the host's files. False with a
// one-line reason when the file cannot be written.
using ScriptFiles = std::function<bool(const FileRequest& request, std::string& error)>;

// The machine calls next_event at most once per poll with its time and its
// count of presents; the player carries out the file commands that are due
// and yields at most one input event. `end`, the end of the script and a file
// that cannot be written yield a quit event (status 0, 0 and
// kScriptFileFailed; the reason of a failure goes to standard error), and so
// does, with kScriptFileFailed, a `frames` with no frame shown for an hour. A
// `speed` line yields a speed event; a `pause` line is left to the machine
// (take_pause), which holds it before the event that follows. In a window,
// where the user goes on once the lines run out, only `end` and a failure quit.
// A script read as it plays whose line no longer reads as it did (its file
// changed) fails as a file does. The player holds one command at a time.
class ScriptPlayer {
 public:
  // Times in the script count from start_ns, frames from start_frames.
  ScriptPlayer(Script script, uint64_t start_ns, uint64_t start_frames,
               bool quit_at_last_line = true);
  ScriptPlayer(const ScriptPlayer&) = delete;
  ScriptPlayer& operator=(const ScriptPlayer&) = delete;

  bool next_event(uint64_t now_ns, uint64_t frames_shown, const ScriptFiles& files,
                  InputEvent& event);

  // When next_event may next have something to do, on its time line, for a
  // machine that idles until then: 0 when something is due now, the end of a
  // wait, the moment a frames command with a still screen fails; UINT64_MAX
  // when only the user's input can change anything.
  uint64_t due_ns(uint64_t frames_shown) const;

  // A `pause` line was reached since the last call: true once for it.
  bool take_pause();

  // Every command has been carried out.
  bool finished() const { return current_ == nullptr; }
  const Script& script() const { return script_; }
  // The user's own input: a script that hands over stops playing at a press or
  // a key; true when it has stopped.
  bool user_input(const InputEvent& event);

 private:
  // Moves on to the next command, which is reached at (now_ns, frames).
  void advance(uint64_t now_ns, uint64_t frames);
  // Stops with kScriptFileFailed, "FILE:LINE: error" (or line) on standard error.
  bool fail(const ScriptCommand& command, const std::string& error, InputEvent& event);
  bool fail_with(const std::string& line, InputEvent& event);
  void stop();  // no command is carried out any more

  Script script_;
  ScriptCursor cursor_;                     // over script_
  const ScriptCommand* current_ = nullptr;  // being carried out, held by cursor_
  std::string read_error_;                  // the line the cursor could not read
  uint64_t start_ns_ = 0;
  size_t event_index_ = 0;       // within an input command
  uint64_t due_ns_ = 0;          // wait, at: when it is over
  uint64_t due_frames_ = 0;      // frames: the count of presents that ends it
  uint64_t frames_seen_ = 0;     // frames: the count at the last change
  uint64_t still_since_ns_ = 0;  // frames: when it last changed
  int quit_status_ = 0;
  bool quit_at_last_line_ = true;
  bool quit_ = false;  // `end` or a failure was reached
  bool pause_reached_ = false;
};

}  // namespace platform
