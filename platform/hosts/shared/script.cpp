// The input script reader and player.
#include "platform/hosts/shared/script.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/device/cp437.h"
#include "platform/device/keyboard.h"
#include "platform/device/screen.h"
#include "platform/hosts/shared/typed_text.h"

namespace platform {
namespace {

// One row links a script's name for a key to the event it makes. parse_line reads the table from
// name to event, script_key_name from event to name. The type belongs to the match, because
// character codes and scan codes are separate number ranges that may overlap.
struct NamedKey {
  const char* name;
  InputEvent::Type type;
  uint8_t code;
};

// F2 to F10 are counted up from kScanF1, while F11 and F12 have constants of their own because
// their codes do not continue that run.
constexpr NamedKey kKeys[] = {
    {"up", InputEvent::Type::special_key, kScanUp},
    {"down", InputEvent::Type::special_key, kScanDown},
    {"left", InputEvent::Type::special_key, kScanLeft},
    {"right", InputEvent::Type::special_key, kScanRight},
    {"enter", InputEvent::Type::key, 13},
    {"escape", InputEvent::Type::key, 27},
    {"backspace", InputEvent::Type::key, 8},
    {"tab", InputEvent::Type::key, 9},
    {"f1", InputEvent::Type::special_key, kScanF1},
    {"f2", InputEvent::Type::special_key, kScanF1 + 1},
    {"f3", InputEvent::Type::special_key, kScanF1 + 2},
    {"f4", InputEvent::Type::special_key, kScanF1 + 3},
    {"f5", InputEvent::Type::special_key, kScanF1 + 4},
    {"f6", InputEvent::Type::special_key, kScanF1 + 5},
    {"f7", InputEvent::Type::special_key, kScanF1 + 6},
    {"f8", InputEvent::Type::special_key, kScanF1 + 7},
    {"f9", InputEvent::Type::special_key, kScanF1 + 8},
    {"f10", InputEvent::Type::special_key, kScanF1 + 9},
    {"f11", InputEvent::Type::special_key, kScanF11},
    {"f12", InputEvent::Type::special_key, kScanF12},
    {"home", InputEvent::Type::special_key, kScanHome},
    {"end", InputEvent::Type::special_key, kScanEnd},
    {"pageup", InputEvent::Type::special_key, kScanPageUp},
    {"pagedown", InputEvent::Type::special_key, kScanPageDown},
    {"insert", InputEvent::Type::special_key, kScanInsert},
    {"delete", InputEvent::Type::special_key, kScanDelete},
};

struct Escape {
  char letter;
  uint8_t code;
};

// Keys without a printable character, in a typed text.
constexpr Escape kEscapes[] = {{'n', 13}, {'b', 8}, {'e', 27}, {'\\', '\\'}};

// The position in this array is the button number stored in the event: left 0, right 1, middle 2.
constexpr const char* kButtons[] = {"left", "right", "middle"};

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

std::vector<std::string> words_of(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// A whole decimal number 0 to 2^32 − 1.
bool parse_count(const std::string& word, uint64_t& value) {
  // The largest value allowed, 4294967295, has ten digits. Ten digits reach at most 9999999999,
  // which fits in 64 bits, so the sum below cannot overflow before the final range check.
  if (word.empty() || word.size() > 10) return false;
  value = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  return value <= 0xFFFFFFFFull;
}

// A decimal number 0 or more, digits with at most one point: 2, 0.5, 0.015625.
bool parse_speed(const std::string& word, double& value) {
  // A digit is required on both sides of a point, so .5 and 5. are refused.
  if (word.empty() || word.size() > 24 || word.front() == '.' || word.back() == '.') return false;
  int points = 0;
  for (char c : word) {
    // Letting through digits and points alone keeps out signs, exponents, inf and nan, which
    // strtod would accept.
    if (c == '.')
      ++points;
    else if (c < '0' || c > '9')
      return false;
  }
  // The program keeps the C locale, so the point is the decimal point.
  char* end = nullptr;
  value = std::strtod(word.c_str(), &end);
  // A word such as 1.2.3 passes the character test but fails here, with two points counted and
  // strtod stopping at the second.
  return points <= 1 && end == word.c_str() + word.size() && std::isfinite(value);
}

// The limit is exclusive: with 640, the word 639 passes and 640 fails. value is left untouched on
// failure, and the cast keeps the number whole as long as limit is no more than 32768.
bool parse_coordinate(const std::string& word, int limit, int16_t& value) {
  uint64_t v = 0;
  if (!parse_count(word, v) || v >= static_cast<uint64_t>(limit)) return false;
  value = static_cast<int16_t>(v);
  return true;
}

InputEvent key_event(InputEvent::Type type, uint8_t code) {
  InputEvent e;
  e.type = type;
  e.code = code;
  return e;
}

// The key that types a character in a script: what a host's text gives, and
// Tab, which a script types as text.
int key_code_of(char32_t u) {
  // Tab is answered before the lookup; a character without a key gives -1, which lies outside the
  // uint8_t codes.
  if (u == '\t') return 9;
  const auto code = key_code_for_character(u);
  return code ? *code : -1;
}

// Encodes one character for an error message. U+00E9 takes the two-byte branch: 0xE9 >> 6 is 3,
// giving 0xC3, and the low six bits 0x29 give 0xA9.
std::string utf8_of(char32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (cp >> 18));
    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

// The keys of a typed text, with its escapes.
bool parse_text(const std::string& text, std::vector<InputEvent>& keys, std::string& error) {
  Utf8Decoder decoder;
  // Receives the characters the decoder completes. The first error stays: once it is set, further
  // characters are dropped, so the message names the earliest problem in the text.
  const auto add = [&](char32_t u) {
    if (!error.empty()) return;
    const int code = u == Utf8Decoder::kInvalid ? -1 : key_code_of(u);
    if (u == Utf8Decoder::kInvalid) {
      error = "type: the text is not UTF-8";
    } else if (code < 0) {
      error = "type: no key gives \"" + utf8_of(u) + "\"";
    } else {
      keys.push_back(key_event(InputEvent::Type::key, static_cast<uint8_t>(code)));
    }
  };
  for (size_t i = 0; i < text.size() && error.empty(); ++i) {
    // A backslash starts an escape only between characters. In the middle of a multi-byte sequence
    // it goes to the decoder, which can then report the broken sequence.
    if (text[i] != '\\' || decoder.incomplete()) {
      decoder.feed(static_cast<uint8_t>(text[i]), add);
      continue;
    }
    // A zero here stands for the end of the text and matches no row of kEscapes.
    const char e = i + 1 < text.size() ? text[i + 1] : '\0';
    const Escape* escape = nullptr;
    for (const Escape& x : kEscapes) {
      if (x.letter == e) escape = &x;
    }
    if (escape == nullptr) {
      error = e == '\0' ? "type: a lone \\ at the end (\\\\ types a backslash)"
                        : std::string("type: \\") + e + " is not an escape (\\n \\b \\e \\\\)";
      return false;
    }
    const uint8_t code = escape->code;
    keys.push_back(key_event(InputEvent::Type::key, code));
    // Steps over the escape letter; the loop's own step passes the backslash. In a\nb the
    // backslash is at 1, the n at 2, and reading goes on with b at 3.
    ++i;
  }
  // A text that stops inside a multi-byte character has given the decoder no reason to complain
  // yet, so the unfinished state is checked at the end.
  if (error.empty() && decoder.incomplete()) error = "type: the text is not UTF-8";
  return error.empty();
}

// The comparison of sizes is strict, so a bare .png, with no name before it, does not count as a
// file name.
bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Strips spaces and tabs at both ends. When there is nothing else, b meets e and the result is
// empty.
std::string trimmed(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && is_blank(s[b])) ++b;
  while (e > b && is_blank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// Places a relative path in folder and leaves an absolute one as it is. path must not be empty,
// since front() is read; the callers pass names that passed ends_with or were tested for it. The
// folder / gets no second slash: /a.gif, not //a.gif.
std::string resolved(const std::string& folder, const std::string& path) {
  if (folder.empty() || path.front() == '/') return path;
  return folder.back() == '/' ? folder + path : folder + "/" + path;
}

// One line that is not blank or a comment; fills command or says what is wrong.
bool parse_line(const std::string& line, const std::string& folder, bool& recording,
                ScriptCommand& c, std::string& error) {
  size_t start = 0;
  while (start < line.size() && is_blank(line[start])) ++start;
  size_t end = start;
  while (end < line.size() && !is_blank(line[end])) ++end;
  const std::string name = line.substr(start, end - start);

  // Handled before the cut at # and the split into words, so that a typed text can hold # and runs
  // of blanks.
  if (name == "type") {
    // The text runs verbatim to the end of the line, after one blank.
    const std::string text = end < line.size() ? line.substr(end + 1) : "";
    if (text.empty()) {
      error = "type needs a TEXT";
      return false;
    }
    c.kind = ScriptCommand::Kind::input;
    return parse_text(text, c.events, error);
  }

  // end is at most the line's length, so a command without arguments gives an empty rest.
  std::string rest = line.substr(end);
  // Without a # find returns npos and the whole rest stays. The cut applies to file names too:
  // shot a#b.png leaves just a, which is refused.
  rest = rest.substr(0, rest.find('#'));
  const std::vector<std::string> args = words_of(rest);

  if (name == "wait" || name == "frames") {
    c.kind = name == "wait" ? ScriptCommand::Kind::wait : ScriptCommand::Kind::frames;
    if (args.size() != 1 || !parse_count(args[0], c.count)) {
      error = name +
              (name == "wait" ? " needs one whole number of milliseconds"
                              : " needs one whole number of frames") +
              " (0 to 4294967295)";
      return false;
    }
    return true;
  }
  if (name == "move") {
    InputEvent e;
    e.type = InputEvent::Type::pointer_move;
    // The count is tested first, so args[0] and args[1] are read only when both exist.
    if (args.size() != 2 || !parse_coordinate(args[0], kScreenWidth, e.x) ||
        !parse_coordinate(args[1], kScreenHeight, e.y)) {
      error = "move needs X Y on the screen (0 to 639, 0 to 479)";
      return false;
    }
    c.kind = ScriptCommand::Kind::input;
    c.events.push_back(e);
    return true;
  }
  if (name == "press" || name == "release") {
    InputEvent e;
    e.type = name == "press" ? InputEvent::Type::button_down : InputEvent::Type::button_up;
    bool known = false;
    for (uint8_t b = 0; b < 3; ++b) {
      if (args.size() == 1 && args[0] == kButtons[b]) e.button = b, known = true;
    }
    if (!known) {
      error = name + " needs left, right or middle";
      return false;
    }
    c.kind = ScriptCommand::Kind::input;
    c.events.push_back(e);
    return true;
  }
  if (name == "key") {
    for (const NamedKey& k : kKeys) {
      if (args.size() == 1 && args[0] == k.name) {
        c.kind = ScriptCommand::Kind::input;
        c.events.push_back(key_event(k.type, k.code));
        return true;
      }
    }
    error =
        "key needs one of up, down, left, right, enter, escape, backspace, tab, f1 to f12, "
        "home, end, pageup, pagedown, insert, delete";
    return false;
  }
  if (name == "shot") {
    // The path is taken from the rest of the line and not from args, so a file name may contain
    // blanks.
    const std::string path = trimmed(rest);
    if (!ends_with(path, ".png")) {
      error = "shot needs a FILE.png";
      return false;
    }
    c.kind = ScriptCommand::Kind::shot;
    // The name as written is kept beside the resolved path, so that place_script_files can resolve
    // it again for another folder.
    c.given = path;
    c.path = resolved(folder, path);
    return true;
  }
  if (name == "record") {
    const std::string path = trimmed(rest);
    if (path == "stop") {
      // recording carries over from line to line, so an unpaired record or record stop is found
      // while reading, before any command has run.
      if (!recording) {
        error = "record stop, but nothing is being recorded";
        return false;
      }
      recording = false;
      c.kind = ScriptCommand::Kind::record_stop;
      return true;
    }
    if (!ends_with(path, ".gif")) {
      error = "record needs a FILE.gif, or stop";
      return false;
    }
    if (recording) {
      error = "record, but a recording is running (record stop ends it)";
      return false;
    }
    recording = true;
    c.kind = ScriptCommand::Kind::record;
    c.given = path;
    c.path = resolved(folder, path);
    return true;
  }
  if (name == "speed") {
    if (args.size() != 1 || !parse_speed(args[0], c.speed)) {
      error = "speed needs a number 0 or more (1 as recorded, 2 twice as fast, 0 fastest)";
      return false;
    }
    c.kind = ScriptCommand::Kind::speed;
    return true;
  }
  if (name == "end") {
    if (!args.empty()) {
      error = "end takes nothing after it";
      return false;
    }
    c.kind = ScriptCommand::Kind::end;
    return true;
  }
  error = "no command called \"" + name + "\"";
  return false;
}

}  // namespace

// Reads the whole text into a local Script and moves it to out at the end, so a script with an
// error in any line leaves out unchanged. The error has the form FILE:LINE: reason.
bool parse_script(const std::string& text, const std::string& file_name, Script& out,
                  std::string& error) {
  Script s;
  s.file_name = file_name;
  const size_t slash = file_name.rfind('/');
  // The folder of runs/a.script is runs, and that of /a.script is /, where cutting at slash 0
  // would leave nothing. A name without a slash leaves the folder empty, and paths then stay
  // relative to the working directory.
  if (slash != std::string::npos) s.folder = file_name.substr(0, slash == 0 ? 1 : slash);

  bool recording = false;
  std::istringstream in(text);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    // Blank and comment lines are counted as well, so the number in a message agrees with the one
    // an editor shows.
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The trimmed copy only decides whether the line is skipped. parse_line gets the line itself,
    // because blanks at its end belong to a typed text.
    const std::string content = trimmed(line);
    if (content.empty() || content.front() == '#') continue;
    ScriptCommand c;
    c.line = number;
    std::string what;
    if (!parse_line(line, s.folder, recording, c, what)) {
      error = file_name + ":" + std::to_string(number) + ": " + what;
      return false;
    }
    s.commands.push_back(std::move(c));
  }
  out = std::move(s);
  return true;
}

bool load_script(const std::string& file_name, Script& out, std::string& error) {
  std::ifstream in(file_name, std::ios::binary);
  if (!in) {
    error = file_name + ": cannot be read";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    error = file_name + ": cannot be read";
    return false;
  }
  return parse_script(text.str(), file_name, out, error);
}

void place_script_files(Script& script, const std::string& folder) {
  for (ScriptCommand& c : script.commands) {
    // Works from given and not from path, so a second call replaces the first folder instead of
    // adding to it. Commands without a file have an empty given and are passed over.
    if (!c.given.empty()) c.path = resolved(folder, c.given);
  }
}

// Removes shots and recordings and keeps the other commands in order. record and record stop go
// together, so no half of a pair is left; waits stay, which preserves the timing of the input.
void skip_script_files(Script& script) {
  std::vector<ScriptCommand> kept;
  for (ScriptCommand& c : script.commands) {
    const bool file = c.kind == ScriptCommand::Kind::shot ||
                      c.kind == ScriptCommand::Kind::record ||
                      c.kind == ScriptCommand::Kind::record_stop;
    if (!file) kept.push_back(std::move(c));
  }
  script.commands = std::move(kept);
}

// The name points into the static table and stays valid. A key the table does not list gives
// nullptr, which the caller must expect.
const char* script_key_name(const InputEvent& key) {
  for (const NamedKey& k : kKeys) {
    if (k.type == key.type && k.code == key.code) return k.name;
  }
  return nullptr;
}

ScriptPlayer::ScriptPlayer(Script script, uint64_t start_ns, uint64_t start_frames,
                           bool quit_at_last_line)
    : script_(std::move(script)), quit_at_last_line_(quit_at_last_line) {
  next_ = 0;
  if (!finished()) {
    // The first command is reached at the start.
    next_ = static_cast<size_t>(-1);
    // advance increments next_ first; from the largest size_t it wraps round to 0. Going through
    // advance gives a leading wait or frames its due point, counted from the start values.
    advance(start_ns, start_frames);
  }
}

// Moves to the next command and fixes when it is due. A wait counts from the moment it is reached:
// wait 500 reached at 2,000,000,000 ns is due at 2,500,000,000 ns. If a wait is passed late, the
// following one starts from that later time. The largest count gives about 4.3 × 10^15 ns, well
// within 64 bits.
void ScriptPlayer::advance(uint64_t now_ns, uint64_t frames) {
  ++next_;
  event_index_ = 0;
  if (finished()) return;
  const ScriptCommand& c = script_.commands[next_];
  if (c.kind == ScriptCommand::Kind::wait) due_ns_ = now_ns + c.count * 1'000'000;
  if (c.kind == ScriptCommand::Kind::frames) due_frames_ = frames + c.count;
}

// Ends the script at a file error. The message is printed first, then next_ goes past the last
// command so that nothing more runs. It returns true because event now holds a quit with the
// failure status, which next_event hands on.
bool ScriptPlayer::fail(const ScriptCommand& command, const std::string& error, InputEvent& event) {
  std::cerr << script_.file_name << ":" << command.line << ": " << error << '\n';
  next_ = script_.commands.size();
  quit_status_ = kScriptFileFailed;
  quit_ = true;
  event = InputEvent{};
  event.type = InputEvent::Type::quit;
  event.status = quit_status_;
  return true;
}

// Gives at most one event per call, and false when nothing is due yet; the host calls again with
// later readings of the clock and the frame count. Shots and recordings are carried out on the way
// without returning, so one call may pass several commands before it finds an event or a wait that
// is not over.
bool ScriptPlayer::next_event(uint64_t now_ns, uint64_t frames_shown, ScriptActions& actions,
                              InputEvent& event) {
  std::string error;
  while (!finished()) {
    const ScriptCommand& c = script_.commands[next_];
    switch (c.kind) {
      case ScriptCommand::Kind::wait:
        if (now_ns < due_ns_) return false;
        break;
      case ScriptCommand::Kind::frames:
        if (frames_shown < due_frames_) return false;
        break;
      case ScriptCommand::Kind::input:
        // A typed text holds one event per key and is played over several calls: type ab gives a,
        // then b on the next call. event_index_ keeps the place, and advance resets it after the
        // last one.
        event = c.events[event_index_++];
        if (event_index_ >= c.events.size()) advance(now_ns, frames_shown);
        return true;
      case ScriptCommand::Kind::shot:
        if (!actions.shot(c.path, error)) return fail(c, error, event);
        break;
      case ScriptCommand::Kind::record:
        if (!actions.record_start(c.path, error)) return fail(c, error, event);
        break;
      case ScriptCommand::Kind::record_stop:
        if (!actions.record_stop(error)) return fail(c, error, event);
        break;
      case ScriptCommand::Kind::speed:
        event = InputEvent{};
        event.type = InputEvent::Type::speed;
        event.speed = c.speed;
        // The move to the next command comes before the return; otherwise the next call would give
        // the same speed again.
        advance(now_ns, frames_shown);
        return true;
      case ScriptCommand::Kind::end:
        next_ = script_.commands.size();
        quit_ = true;
        // Goes back to the while condition and passes over the advance below, so next_ stays at
        // the number of commands.
        continue;
    }
    advance(now_ns, frames_shown);
  }
  // Past the last line, or after end: the machine is switched off, unless the
  // user goes on.
  if (!quit_ && !quit_at_last_line_) return false;
  event = InputEvent{};
  event.type = InputEvent::Type::quit;
  event.status = quit_status_;
  return true;
}

}  // namespace platform
