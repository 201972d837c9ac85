// The input script reader: a whole script checked line by line, each line read
// by the rule of its command; the reading of its text and numbers is in
// script_text.cpp and script_numbers.cpp, of its file in script_file.cpp.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/device/key_names.h"
#include "platform/device/screen.h"
#include "platform/machine/observers.h"
#include "platform/machine/scripts/script.h"
#include "platform/machine/scripts/script_reading.h"
#include "platform/machine/scripts/script_source.h"
#include "platform/machine/speed_range.h"

namespace platform {
namespace {

constexpr const char* kButtons[] = {"left", "right", "middle"};

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

// Words split at the C locale's blanks; bytes of 128 and above are never blanks.
std::vector<std::string> words_of(const std::string& text) {
  const auto blank = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
  };
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && blank(text[i])) ++i;
    const size_t start = i;
    while (i < text.size() && !blank(text[i])) ++i;
    if (i > start) words.emplace_back(text, start, i - start);
  }
  return words;
}

bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string trimmed(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && is_blank(s[b])) ++b;
  while (e > b && is_blank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

std::string resolved(const std::string& folder, const std::string& path) {
  if (folder.empty() || path.front() == '/') return path;
  return folder.back() == '/' ? folder + path : folder + "/" + path;
}

// One line that is not blank or a comment, split once for every command.
struct Line {
  std::string name;
  std::string verbatim;           // after the name and one blank, to the end
  std::string rest;               // after the name, to a comment
  std::vector<std::string> args;  // the words of rest
};

using ReadCommand = bool (*)(const Line&, Reading&, ScriptCommand&, std::string& error);

bool read_type(const Line& line, Reading&, ScriptCommand& c, std::string& error) {
  // The text runs verbatim to the end of the line, after one blank.
  if (line.verbatim.empty()) {
    error = "type needs a TEXT";
    return false;
  }
  c.kind = ScriptCommand::Kind::input;
  return parse_text(line.verbatim, c.events, error);
}

bool read_count(const Line& line, ScriptCommand& c, std::string& error, const char* unit) {
  if (line.args.size() != 1 || !parse_count(line.args[0], c.count)) {
    error = line.name + " needs one whole number of " + unit + " (0 to 4294967295)";
    return false;
  }
  return true;
}

bool read_wait(const Line& line, Reading&, ScriptCommand& c, std::string& error) {
  c.kind = ScriptCommand::Kind::wait;
  return read_count(line, c, error, "milliseconds");
}

bool read_at(const Line& line, Reading&, ScriptCommand& c, std::string& error) {
  if (line.args.size() != 1 || !parse_instant(line.args[0], c.count)) {
    error = "at needs the seconds since the start, to the nanosecond (0.5, 12.000250000)";
    return false;
  }
  c.kind = ScriptCommand::Kind::at;
  return true;
}

bool read_frames(const Line& line, Reading&, ScriptCommand& c, std::string& error) {
  c.kind = ScriptCommand::Kind::frames;
  return read_count(line, c, error, "frames");
}

bool read_move(const Line& line, Reading&, ScriptCommand& c, std::string& error) {
  InputEvent e;
  e.type = InputEvent::Type::pointer_move;
  if (line.args.size() != 2 || !parse_coordinate(line.args[0], kScreenWidth, e.x) ||
      !parse_coordinate(line.args[1], kScreenHeight, e.y)) {
    error = "move needs X Y on the screen (0 to 639, 0 to 479)";
    return false;
  }
  c.kind = ScriptCommand::Kind::input;
  c.events.push_back(e);
  return true;
}

bool read_button(const Line& line, Reading&, ScriptCommand& c, std::string& error) {
  InputEvent e;
  e.type = line.name == "press" ? InputEvent::Type::button_down : InputEvent::Type::button_up;
  for (uint8_t b = 0; b < 3; ++b) {
    if (line.args.size() == 1 && line.args[0] == kButtons[b]) {
      e.button = b;
      c.kind = ScriptCommand::Kind::input;
      c.events.push_back(e);
      return true;
    }
  }
  error = line.name + " needs left, right or middle";
  return false;
}

InputEvent event_of(const NamedKey& k) {
  return key_event(k.kind == KeyKind::scan ? InputEvent::Type::special_key : InputEvent::Type::key,
                   k.code);
}

bool is_function_key(const char* name) {
  return name[0] == 'f' && name[1] >= '0' && name[1] <= '9';
}

// The names a `key` line takes, in the table's order; a run of function keys
// as "f1 to f12".
std::string key_words() {
  std::vector<const char*> names;
  for (const NamedKey& k : kNamedKeys) {
    if (k.script_name != nullptr) names.push_back(k.script_name);
  }
  std::string words;
  for (size_t i = 0; i < names.size();) {
    size_t end = i + 1;
    while (is_function_key(names[i]) && end < names.size() && is_function_key(names[end])) ++end;
    if (!words.empty()) words += ", ";
    words += names[i];
    if (end - i > 1) words += std::string(" to ") + names[end - 1];
    i = end;
  }
  return words;
}

bool read_key(const Line& line, Reading&, ScriptCommand& c, std::string& error) {
  const NamedKey* k = line.args.size() == 1 ? key_by_script_name(line.args[0]) : nullptr;
  if (k == nullptr) {
    error = "key needs one of " + key_words();
    return false;
  }
  c.kind = ScriptCommand::Kind::input;
  c.events.push_back(event_of(*k));
  return true;
}

// A file name with a NUL or another control character would name another file
// than the one the line shows.
bool read_file_name(const Line& line, const char* tail, std::string& path, std::string& error) {
  path = trimmed(line.rest);
  if (has_control(path)) {
    error = line.name + ": the file name \"" + shown(path) + "\" has a control character";
    return false;
  }
  return ends_with(path, tail);
}

bool read_shot(const Line& line, Reading& reading, ScriptCommand& c, std::string& error) {
  std::string path;
  if (!read_file_name(line, ".png", path, error)) {
    if (error.empty()) error = "shot needs a FILE.png";
    return false;
  }
  c.kind = ScriptCommand::Kind::shot;
  c.given = path;
  c.path = resolved(reading.folder, path);
  return true;
}

bool read_record(const Line& line, Reading& reading, ScriptCommand& c, std::string& error) {
  if (trimmed(line.rest) == "stop") {
    if (!reading.recording) {
      error = "record stop, but nothing is being recorded";
      return false;
    }
    reading.recording = false;
    c.kind = ScriptCommand::Kind::record_stop;
    return true;
  }
  std::string path;
  if (!read_file_name(line, ".gif", path, error)) {
    if (error.empty()) error = "record needs a FILE.gif, or stop";
    return false;
  }
  if (reading.recording) {
    error = "record, but a recording is running (record stop ends it)";
    return false;
  }
  reading.recording = true;
  c.kind = ScriptCommand::Kind::record;
  c.given = path;
  c.path = resolved(reading.folder, path);
  return true;
}

bool read_speed(const Line& line, Reading&, ScriptCommand& c, std::string& error) {
  if (line.args.size() != 1 || !parse_speed(line.args[0], c.speed) || !speed_in_range(c.speed)) {
    error = "speed needs a number 0.015625 to 64, or 0 (1 as recorded, 2 twice as fast, 0 fastest)";
    return false;
  }
  c.kind = ScriptCommand::Kind::speed;
  return true;
}

// observer X Y places one (the nearer of two moves), observer off removes
// them, observer save FILE.csv writes their table and sounds.
bool read_observer(const Line& line, Reading& reading, ScriptCommand& c, std::string& error) {
  InputEvent e;
  if (line.args.size() == 1 && line.args[0] == "off") {
    e.type = InputEvent::Type::observers_off;
    c.kind = ScriptCommand::Kind::input;
    c.events.push_back(e);
    return true;
  }
  if (!line.args.empty() && line.args[0] == "save") {
    const Line file{line.name, {}, trimmed(line.rest).substr(4), {}};
    std::string path;
    if (!read_file_name(file, ".csv", path, error)) {
      if (error.empty()) error = "observer save needs a FILE.csv";
      return false;
    }
    c.kind = ScriptCommand::Kind::observer_table;
    c.given = path;
    c.path = resolved(reading.folder, path);
    return true;
  }
  e.type = InputEvent::Type::observer;
  if (line.args.size() != 2 || !parse_coordinate(line.args[0], kScreenWidth, e.x) ||
      !parse_coordinate(line.args[1], kScreenHeight, e.y) || !inside_observer_area(e.x, e.y)) {
    error = "observer needs X Y inside " + observer_area_words() + ", off, or save FILE.csv";
    return false;
  }
  c.kind = ScriptCommand::Kind::input;
  c.events.push_back(e);
  return true;
}

bool read_end(const Line& line, Reading&, ScriptCommand& c, std::string& error) {
  if (!line.args.empty()) {
    error = "end takes nothing after it";
    return false;
  }
  c.kind = ScriptCommand::Kind::end;
  return true;
}

bool read_pause(const Line& line, Reading&, ScriptCommand& c, std::string& error) {
  if (!line.args.empty()) {
    error = "pause takes nothing after it";
    return false;
  }
  c.kind = ScriptCommand::Kind::pause;
  return true;
}

struct CommandRule {
  const char* name;
  ReadCommand read;
};

constexpr CommandRule kCommands[] = {
    {"wait", read_wait},         {"at", read_at},        {"frames", read_frames},
    {"move", read_move},         {"press", read_button}, {"release", read_button},
    {"key", read_key},           {"type", read_type},    {"shot", read_shot},
    {"record", read_record},     {"end", read_end},      {"speed", read_speed},
    {"observer", read_observer}, {"pause", read_pause},
};

Line split(const std::string& text) {
  Line line;
  size_t start = 0;
  while (start < text.size() && is_blank(text[start])) ++start;
  size_t end = start;
  while (end < text.size() && !is_blank(text[end])) ++end;
  line.name = text.substr(start, end - start);
  if (end < text.size()) line.verbatim = text.substr(end + 1);
  line.rest = text.substr(end);
  line.rest.resize(std::min(line.rest.size(), line.rest.find('#')));
  line.args = words_of(line.rest);
  return line;
}

bool parse_line(const std::string& text, Reading& reading, ScriptCommand& c, std::string& error) {
  const Line line = split(text);
  for (const CommandRule& rule : kCommands) {
    if (line.name == rule.name) return rule.read(line, reading, c, error);
  }
  error = "no command called \"" + shown(line.name) + "\"";
  return false;
}

}  // namespace

std::string script_folder(const std::string& file_name) {
  const size_t slash = file_name.rfind('/');
  if (slash == std::string::npos) return {};
  return file_name.substr(0, slash == 0 ? 1 : slash);
}

bool read_script_line(std::string line, int number, const std::string& file_name, Reading& reading,
                      ScriptCommand& c, bool& is_command, std::string& error) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  const std::string content = trimmed(line);
  is_command = !content.empty() && content.front() != '#';
  if (!is_command) return true;
  c.line = number;
  std::string what;
  if (!parse_line(line, reading, c, what)) {
    error = shown(file_name) + ":" + std::to_string(number) + ": " + what;
    return false;
  }
  return true;
}

bool parse_script(const std::string& text, const std::string& file_name, Script& out,
                  std::string& error) {
  Script s;
  s.file_name = file_name;
  s.folder = script_folder(file_name);
  Reading reading{s.folder};
  const ScriptSource source{std::string_view(text)};
  ScriptLines lines(source, file_name, SIZE_MAX);
  std::string line, why;
  int number = 0;
  while (lines.next(line, number, why)) {
    ScriptCommand c;
    bool is_command = false;
    if (!read_script_line(std::move(line), number, file_name, reading, c, is_command, why)) break;
    if (is_command) s.commands.push_back(std::move(c));
  }
  if (!why.empty()) {
    error = why;
    return false;
  }
  s.commands.shrink_to_fit();
  out = std::move(s);
  return true;
}

namespace {

// A name that stays inside the folder it is joined to: not absolute, and no
// `..` that leaves the folder on the way, whatever follows it.
bool stays_inside(const std::string& path) {
  if (path.empty() || path.front() == '/') return false;
  int depth = 0;
  for (size_t start = 0; start <= path.size();) {
    const size_t end = std::min(path.find('/', start), path.size());
    const std::string_view part(path.data() + start, end - start);
    if (part == "..") {
      if (--depth < 0) return false;
    } else if (!part.empty() && part != ".") {
      ++depth;
    }
    start = end + 1;
  }
  return true;
}

std::string command_word(ScriptCommand::Kind kind) {
  switch (kind) {
    case ScriptCommand::Kind::shot:
      return "shot";
    case ScriptCommand::Kind::observer_table:
      return "observer save";
    default:
      return "record";
  }
}

// The line of a name that leaves SORGENTI_OUTPUT.
std::string outside(const std::string& file_name, const ScriptCommand& c) {
  return shown(file_name) + ":" + std::to_string(c.line) + ": " + command_word(c.kind) + ": \"" +
         shown(c.given) +
         "\" is outside SORGENTI_OUTPUT (a name inside it, without a leading / or a .. "
         "that leaves it)";
}

bool is_file_command(const ScriptCommand& c) {
  return c.kind == ScriptCommand::Kind::shot || c.kind == ScriptCommand::Kind::record ||
         c.kind == ScriptCommand::Kind::record_stop ||
         c.kind == ScriptCommand::Kind::observer_table;
}

}  // namespace

bool place_command(const Script& script, ScriptCommand& c, bool& kept, std::string& error) {
  kept = script.files != ScriptFilesRule::skipped || !is_file_command(c);
  if (script.files != ScriptFilesRule::in_folder || c.given.empty()) return true;
  if (!stays_inside(c.given)) {
    error = outside(script.file_name, c);
    return false;
  }
  c.path = resolved(script.files_folder, c.given);
  return true;
}

bool place_script_files(Script& script, const std::string& folder, std::string& error) {
  if (script.source) {
    // A pass through the lines again, to find a name that leaves the folder.
    script.files = ScriptFilesRule::in_folder;
    script.files_folder = folder;
    ScriptCursor cursor(script);
    std::string why;
    while (cursor.next(why) != nullptr) {
    }
    if (why.empty()) return true;
    error = why;
    return false;
  }
  for (const ScriptCommand& c : script.commands) {
    if (!c.given.empty() && !stays_inside(c.given)) {
      error = outside(script.file_name, c);
      return false;
    }
  }
  for (ScriptCommand& c : script.commands) {
    if (!c.given.empty()) c.path = resolved(folder, c.given);
  }
  return true;
}

void skip_script_files(Script& script) {
  if (script.source) {
    script.files = ScriptFilesRule::skipped;
    return;
  }
  std::vector<ScriptCommand> kept;
  for (ScriptCommand& c : script.commands) {
    if (!is_file_command(c)) kept.push_back(std::move(c));
  }
  script.commands = std::move(kept);
}

const char* script_key_name(const InputEvent& key) {
  if (key.type != InputEvent::Type::key && key.type != InputEvent::Type::special_key) {
    return nullptr;
  }
  const KeyKind kind =
      key.type == InputEvent::Type::special_key ? KeyKind::scan : KeyKind::character;
  const NamedKey* k = key_by_code(kind, key.code);
  return k != nullptr ? k->script_name : nullptr;
}

}  // namespace platform
