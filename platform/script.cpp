// The input script reader and player.
#include "platform/script.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/keyboard.h"
#include "platform/screen.h"

namespace platform {
namespace {

// Unicode of the code page 437 bytes 0x80–0xFF, for the keys a typed text gives.
constexpr char32_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

struct NamedKey {
  const char* name;
  InputEvent::Type type;
  uint8_t code;
};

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
    {"f11", InputEvent::Type::special_key, 133},
    {"f12", InputEvent::Type::special_key, 134},
};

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
  if (word.empty() || word.size() > 10) return false;
  value = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  return value <= 0xFFFFFFFFull;
}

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

// One UTF-8 character from text at i; false when the bytes are not UTF-8.
bool next_code_point(const std::string& text, size_t& i, char32_t& cp) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  int extra = 0;
  if (lead < 0x80) {
    cp = lead;
  } else if ((lead & 0xE0) == 0xC0) {
    cp = lead & 0x1Fu, extra = 1;
  } else if ((lead & 0xF0) == 0xE0) {
    cp = lead & 0x0Fu, extra = 2;
  } else if ((lead & 0xF8) == 0xF0) {
    cp = lead & 0x07u, extra = 3;
  } else {
    return false;
  }
  if (i + static_cast<size_t>(extra) >= text.size() && extra > 0) return false;
  for (int k = 1; k <= extra; ++k) {
    const unsigned char b = byte(i + static_cast<size_t>(k));
    if ((b & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (b & 0x3Fu);
  }
  i += static_cast<size_t>(extra) + 1;
  // Overlong forms are not UTF-8.
  constexpr char32_t kLeast[4] = {0, 0x80, 0x800, 0x10000};
  return cp >= kLeast[extra];
}

// The code page 437 byte of a character, or −1 when no key gives it.
int cp437_of(char32_t cp) {
  if (cp >= 0x20 && cp < 0x7F) return static_cast<int>(cp);
  if (cp == '\t') return 9;
  for (int k = 0; k < 128; ++k) {
    if (kCp437High[k] == cp) return 0x80 + k;
  }
  return -1;
}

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
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '\\') {
      const char e = i + 1 < text.size() ? text[i + 1] : '\0';
      uint8_t code = 0;
      switch (e) {
        case 'n':
          code = 13;
          break;
        case 'b':
          code = 8;
          break;
        case 'e':
          code = 27;
          break;
        case '\\':
          code = '\\';
          break;
        default:
          error = e == '\0' ? "type: a lone \\ at the end (\\\\ types a backslash)"
                            : std::string("type: \\") + e + " is not an escape (\\n \\b \\e \\\\)";
          return false;
      }
      keys.push_back(key_event(InputEvent::Type::key, code));
      i += 2;
      continue;
    }
    char32_t cp = 0;
    if (!next_code_point(text, i, cp)) {
      error = "type: the text is not UTF-8";
      return false;
    }
    const int code = cp437_of(cp);
    if (code < 0) {
      error = "type: no key gives \"" + utf8_of(cp) + "\"";
      return false;
    }
    keys.push_back(key_event(InputEvent::Type::key, static_cast<uint8_t>(code)));
  }
  return true;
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

// One line that is not blank or a comment; fills command or says what is wrong.
bool parse_line(const std::string& line, const std::string& folder, bool& recording,
                ScriptCommand& c, std::string& error) {
  size_t start = 0;
  while (start < line.size() && is_blank(line[start])) ++start;
  size_t end = start;
  while (end < line.size() && !is_blank(line[end])) ++end;
  const std::string name = line.substr(start, end - start);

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

  std::string rest = line.substr(end);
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
    error = "key needs one of up, down, left, right, enter, escape, backspace, tab, f1 to f12";
    return false;
  }
  if (name == "shot") {
    const std::string path = trimmed(rest);
    if (!ends_with(path, ".png")) {
      error = "shot needs a FILE.png";
      return false;
    }
    c.kind = ScriptCommand::Kind::shot;
    c.path = resolved(folder, path);
    return true;
  }
  if (name == "record") {
    const std::string path = trimmed(rest);
    if (path == "stop") {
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
    c.path = resolved(folder, path);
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

bool parse_script(const std::string& text, const std::string& file_name, Script& out,
                  std::string& error) {
  Script s;
  s.file_name = file_name;
  const size_t slash = file_name.rfind('/');
  if (slash != std::string::npos) s.folder = file_name.substr(0, slash == 0 ? 1 : slash);

  bool recording = false;
  std::istringstream in(text);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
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

ScriptPlayer::ScriptPlayer(Script script, uint64_t start_ns, uint64_t start_frames)
    : script_(std::move(script)) {
  next_ = 0;
  if (!finished()) {
    // The first command is reached at the start.
    next_ = static_cast<size_t>(-1);
    advance(start_ns, start_frames);
  }
}

void ScriptPlayer::advance(uint64_t now_ns, uint64_t frames) {
  ++next_;
  event_index_ = 0;
  if (finished()) return;
  const ScriptCommand& c = script_.commands[next_];
  if (c.kind == ScriptCommand::Kind::wait) due_ns_ = now_ns + c.count * 1'000'000;
  if (c.kind == ScriptCommand::Kind::frames) due_frames_ = frames + c.count;
}

bool ScriptPlayer::fail(const ScriptCommand& command, const std::string& error, InputEvent& event) {
  std::cerr << script_.file_name << ":" << command.line << ": " << error << '\n';
  next_ = script_.commands.size();
  quit_status_ = kScriptFileFailed;
  event = InputEvent{};
  event.type = InputEvent::Type::quit;
  event.status = quit_status_;
  return true;
}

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
      case ScriptCommand::Kind::end:
        next_ = script_.commands.size();
        continue;
    }
    advance(now_ns, frames_shown);
  }
  // Past the last line, or after end: the machine is switched off.
  event = InputEvent{};
  event.type = InputEvent::Type::quit;
  event.status = quit_status_;
  return true;
}

}  // namespace platform
