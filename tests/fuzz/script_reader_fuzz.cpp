// The script reader fed any file: either a one-line error that names the file
// and a line of it and shows no control byte, or commands in line order that a
// player carries out to the end, where it switches the machine off with status 0.
// Read as a stream, as a file is, the same text gives the same error or the
// same commands, and plays to the same end.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/hosts/shared/held_files.h"
#include "platform/machine/scripts/script.h"
#include "platform/machine/scripts/script_player.h"

namespace {

constexpr const char* kName = "lesson.script";

[[noreturn]] void fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "script_reader_fuzz: %s: %s\n", what, detail.c_str());
  std::abort();
}

// Files are not written: the reader's part ends at the player's requests.
bool no_files(const platform::FileRequest& request, std::string&) {
  return request.kind == platform::FileRequest::Kind::record_stop || !request.path.empty();
}

bool same_command(const platform::ScriptCommand& a, const platform::ScriptCommand& b) {
  if (a.kind != b.kind || a.line != b.line || a.count != b.count || a.path != b.path ||
      a.given != b.given || a.speed != b.speed || a.events.size() != b.events.size()) {
    return false;
  }
  for (size_t i = 0; i < a.events.size(); ++i) {
    const platform::InputEvent &x = a.events[i], &y = b.events[i];
    if (x.type != y.type || x.code != y.code || x.button != y.button || x.x != y.x || x.y != y.y) {
      return false;
    }
  }
  return true;
}

// The text read as a stream, as load_script reads a file, against what the
// whole text gave.
void read_as_a_stream(const std::string& text, bool whole_read, const std::string& whole_error,
                      const platform::Script& whole, platform::Script& streamed) {
  platform::hold_file(kName, text);
  std::string error;
  const bool read = platform::load_script(kName, streamed, error);
  if (read != whole_read || error != whole_error) {
    fail("the stream reads otherwise than the whole text", error + " | " + whole_error);
  }
  if (!read) return;
  platform::ScriptCursor cursor(streamed);
  size_t i = 0;
  while (const platform::ScriptCommand* c = cursor.next(error)) {
    if (i >= whole.commands.size() || !same_command(*c, whole.commands[i]))
      fail("the stream gives another command", std::to_string(c->line));
    ++i;
  }
  if (!error.empty() || i != whole.commands.size()) fail("the stream stops early", error);
}

// The player carries the script out to its end, where it switches the machine
// off with status 0. Every wait, `at` and frame count is over at the next
// call: the clocks jump past the longest wait (2^32 − 1 ms), the latest `at`
// (2^32 s) and the most frames (2^32 − 1) at each call, the time staying at
// its end once there.
void play_to_the_end(const platform::Script& script, size_t commands, size_t events) {
  constexpr uint64_t kJumpNs = 4'295'000'000'000'000'000ull;
  constexpr uint64_t kJumpFrames = 4'295'000'000ull;
  platform::ScriptPlayer player(script, 0, 0);
  const size_t most_calls = commands + events + 2;
  for (size_t call = 1; call <= most_calls; ++call) {
    platform::InputEvent event;
    const uint64_t now = call < 4 ? call * kJumpNs : UINT64_MAX;
    if (!player.next_event(now, call * kJumpFrames, no_files, event)) continue;
    if (event.type != platform::InputEvent::Type::quit) continue;
    if (event.status != 0)
      fail("a run without faults ended with a status", std::to_string(event.status));
    if (!player.finished()) fail("the machine was switched off before the end", "");
    return;
  }
  fail("the player did not reach the end", std::to_string(commands));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  int lines = 1;
  for (char c : text) lines += c == '\n';

  platform::Script script, streamed;
  std::string error;
  const bool read = platform::parse_script(text, kName, script, error);
  read_as_a_stream(text, read, error, script, streamed);
  if (!read) {
    const std::string prefix = std::string(kName) + ":";
    if (error.compare(0, prefix.size(), prefix) != 0) fail("error without the file", error);
    size_t i = prefix.size();
    long line = 0;
    while (i < error.size() && error[i] >= '0' && error[i] <= '9' && line <= lines) {
      line = line * 10 + (error[i++] - '0');
    }
    if (line < 1 || line > lines) fail("error without a line of the file", error);
    if (error.compare(i, 2, ": ") != 0 || error.size() == i + 2)
      fail("error without a reason", error);
    for (const char c : error) {
      const auto b = static_cast<unsigned char>(c);
      if (b < 0x20 || b == 0x7F) fail("error with a control byte", error);
    }
    // The reason, and at most 80 characters of the script's text at 4 bytes.
    if (error.size() > i + 200 + 80 * 4) fail("error with too much of the script", error);
    return 0;
  }

  int previous = 0;
  size_t events = 0;
  for (const platform::ScriptCommand& c : script.commands) {
    if (c.line <= previous || c.line > lines)
      fail("command out of line order", std::to_string(c.line));
    previous = c.line;
    if (c.kind == platform::ScriptCommand::Kind::input && c.events.empty()) {
      fail("input command without events", std::to_string(c.line));
    }
    events += c.events.size();
  }

  play_to_the_end(script, script.commands.size(), events);
  play_to_the_end(streamed, script.commands.size(), events);
  return 0;
}
