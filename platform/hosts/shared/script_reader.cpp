// The input script reader: a whole script checked line by line, each line read
// by the rule of its command.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/device/cp437.h"
#include "platform/device/keyboard.h"
#include "platform/device/screen.h"
#include "platform/hosts/shared/script.h"
#include "platform/hosts/shared/typed_text.h"

namespace platform {
namespace {

constexpr size_t kShownCharacters = 80;  // of a script's own text in an error line
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// The type is needed beside the code, because enter, escape, backspace and tab are given as
// characters and the other keys as scan codes.
struct NamedKey {
  const char* name;
  InputEvent::Type type;
  uint8_t code;
};

// Serves both directions: read_key looks up a name, script_key_name an event. A key added here is
// therefore known to both, but the list in read_key's error message has to be extended by hand.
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

// read_button stores the index as the button number, so the order here matters.
constexpr const char* kButtons[] = {"left", "right", "middle"};

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

bool is_control(char c) {
  // Where char is signed, a byte of 0x80 or more is negative and would pass as below 0x20; the
  // cast prevents that.
  const auto b = static_cast<unsigned char>(c);
  return b < 0x20 || b == 0x7F;
}

// The length of the printable UTF-8 character at text[i], 0 when the bytes
// there are not one (a control character, a C1 control, a malformed sequence).
size_t printable_length(const std::string& text, size_t i) {
  const auto at = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  // i must be inside the text. The first byte settles the length, and for some values it narrows
  // the range of the second byte as well.
  const unsigned char b = at(i);
  if (b < 0x80) return b >= 0x20 && b != 0x7F ? 1 : 0;
  size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;
  // 0xC0 and 0xC1 are left out, since they could only begin an overlong form of an ASCII
  // character.
  if (b >= 0xC2 && b <= 0xDF) {
    length = 2;
    if (b == 0xC2) low = 0xA0;  // U+0080–U+009F are controls
  } else if (b >= 0xE0 && b <= 0xEF) {
    length = 3;
    // After 0xE0 a second byte below 0xA0 would be an overlong form; after 0xED one above 0x9F
    // would be a surrogate, U+D800 to U+DFFF.
    if (b == 0xE0) low = 0xA0;
    if (b == 0xED) high = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    length = 4;
    // After 0xF0 a second byte below 0x90 would be overlong; after 0xF4 one above 0x8F would lie
    // beyond U+10FFFF.
    if (b == 0xF0) low = 0x90;
    if (b == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // The length is compared first, so the bytes read here and in the loop are within the text.
  if (i + length > text.size() || at(i + 1) < low || at(i + 1) > high) return 0;
  for (size_t k = 2; k < length; ++k) {
    if (at(i + k) < 0x80 || at(i + k) > 0xBF) return 0;
  }
  return length;
}

// A script's own text as an error line shows it: at most kShownCharacters
// characters, each byte that is not part of a printable character as \xHH.
std::string shown(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  size_t characters = 0;
  for (size_t i = 0; i < text.size();) {
    // Tested while text remains, so exactly 80 characters are shown in full and the dots appear
    // from the 81st on.
    if (characters == kShownCharacters) return out + "...";
    ++characters;
    if (const size_t n = printable_length(text, i); n > 0) {
      out.append(text, i, n);
      i += n;
      continue;
    }
    // Just one byte is consumed, and the next is examined afresh. The byte 0x1B gives \x1B from
    // its halves 1 and 11; a broken sequence E2 82 gives \xE2\x82 and counts as two characters.
    const auto b = static_cast<unsigned char>(text[i++]);
    out += "\\x";
    out += kHex[b >> 4];
    out += kHex[b & 15u];
  }
  return out;
}

// Words split at the C locale's blanks; bytes of 128 and above are never blanks.
std::vector<std::string> words_of(const std::string& text) {
  // The set is written out, so the split does not depend on a locale. It is wider than is_blank,
  // which knows only the space and the tab.
  const auto blank = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
  };
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && blank(text[i])) ++i;
    const size_t start = i;
    while (i < text.size() && !blank(text[i])) ++i;
    // After trailing blanks start is already at the end, and no empty word is added.
    if (i > start) words.emplace_back(text, start, i - start);
  }
  return words;
}

// A whole decimal number 0 to 2^32 − 1.
bool parse_count(const std::string& word, uint64_t& value) {
  // Ten digits are enough for 4294967295, and any ten digits fit in 64 bits, so 9999999999 is
  // computed correctly and then refused by the range check.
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
  if (word.empty() || word.size() > 24 || word.front() == '.' || word.back() == '.') return false;
  int points = 0;
  for (char c : word) {
    // With only digits and points allowed, strtod is not given a sign, an exponent, hexadecimal,
    // inf or nan.
    if (c == '.') {
      ++points;
    } else if (c < '0' || c > '9') {
      return false;
    }
  }
  // The program keeps the C locale, so the point is the decimal point.
  char* end = nullptr;
  value = std::strtod(word.c_str(), &end);
  // Two points are refused by the count, and the end test requires that strtod used the whole
  // word.
  return points <= 1 && end == word.c_str() + word.size() && std::isfinite(value);
}

bool parse_coordinate(const std::string& word, int limit, int16_t& value) {
  uint64_t v = 0;
  // limit is the first value outside: for a height of 480, 479 is the last one accepted. The
  // caller's value changes only on success.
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
  // The result is a code or -1 for no key; parse_text turns -1 into an error before narrowing to
  // uint8_t.
  if (u == '\t') return 9;
  const auto code = key_code_for_character(u);
  return code ? *code : -1;
}

// The branches follow the UTF-8 lengths, six bits to each continuation byte. U+20AC takes three
// bytes: 0xE0 | 2 is 0xE2, then 0x80 | 2 is 0x82, then 0x80 | 0x2C is 0xAC.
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

// The bytes of U+FFFD end at text[i]: the decoder gives that character for a
// malformed sequence as well, and only this tells the two apart.
bool ends_replacement_character(const std::string& text, size_t i) {
  // i is the index of the last of the three bytes, so the comparison starts at i - 2 and needs i
  // to be at least 2.
  return i >= 2 && text.compare(i - 2, 3, "\xEF\xBF\xBD") == 0;
}

// The keys of a typed text, with its escapes.
bool parse_text(const std::string& text, std::vector<InputEvent>& keys, std::string& error) {
  Utf8Decoder decoder;
  bool replacement = false;  // the byte fed completes a real U+FFFD
  // Called by the decoder for each character it gives. After the first error it does nothing, so
  // later characters cannot replace the message.
  const auto add = [&](char32_t u) {
    if (!error.empty()) return;
    // A U+FFFD that really stands in the text is not an encoding error; it goes on to the key
    // lookup like other characters.
    if (u == Utf8Decoder::kInvalid && !replacement) {
      error = "type: the text is not UTF-8";
      return;
    }
    const int code = key_code_of(u);
    if (code < 0) {
      error = "type: no key gives \"" + shown(utf8_of(u)) + "\"";
    } else {
      keys.push_back(key_event(InputEvent::Type::key, static_cast<uint8_t>(code)));
    }
  };
  for (size_t i = 0; i < text.size() && error.empty(); ++i) {
    if (text[i] != '\\' || decoder.incomplete()) {
      // Must be set before feed, because add reads it while feed runs. The decoder also has to be
      // inside a character, so that this byte can be the one that completes it.
      replacement = decoder.incomplete() && ends_replacement_character(text, i);
      decoder.feed(static_cast<uint8_t>(text[i]), add);
      continue;
    }
    const char e = i + 1 < text.size() ? text[i + 1] : '\0';
    const Escape* escape = nullptr;
    for (const Escape& x : kEscapes) {
      if (x.letter == e) escape = &x;
    }
    if (escape == nullptr) {
      // The end is recognised by position and not by e, so a zero byte after a backslash is
      // reported as an unknown escape, shown as \x00.
      error = i + 1 >= text.size()
                  ? "type: a lone \\ at the end (\\\\ types a backslash)"
                  : "type: \\" + shown(std::string(1, e)) + " is not an escape (\\n \\b \\e \\\\)";
      return false;
    }
    keys.push_back(key_event(InputEvent::Type::key, escape->code));
    // Passes the escape letter, so that it is not typed as well: \n gives the single key 13 and no
    // n.
    ++i;
  }
  // Catches a last character whose remaining bytes are absent, which no further feed will reveal.
  if (error.empty() && decoder.incomplete()) error = "type: the text is not UTF-8";
  return error.empty();
}

bool ends_with(const std::string& s, const std::string& tail) {
  // With equal sizes the name would be nothing but its ending, so .gif alone is refused.
  return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool has_control(const std::string& s) {
  for (char c : s) {
    if (is_control(c)) return true;
  }
  return false;
}

std::string trimmed(const std::string& s) {
  // The second loop stops at b, so a text of blanks gives an empty result and no negative length.
  size_t b = 0, e = s.size();
  while (b < e && is_blank(s[b])) ++b;
  while (e > b && is_blank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

std::string resolved(const std::string& folder, const std::string& path) {
  // path.front() requires a path that is not empty. read_file_name has checked the ending by then,
  // and place_script_files tests given first.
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

// What the lines read so far leave for the next.
struct Reading {
  std::string folder;  // of the script
  // True from a record line to its record stop; read_record uses it to refuse a second record or a
  // stop without a start.
  bool recording = false;
};

using ReadCommand = bool (*)(const Line&, Reading&, ScriptCommand&, std::string& error);

// Uses verbatim and not args, so blanks and # reach the typed text. In type a # b, the keys are
// those of a # b with its blanks.
bool read_type(const Line& line, Reading&, ScriptCommand& c, std::string& error) {
  // The text runs verbatim to the end of the line, after one blank.
  if (line.verbatim.empty()) {
    error = "type needs a TEXT";
    return false;
  }
  c.kind = ScriptCommand::Kind::input;
  return parse_text(line.verbatim, c.events, error);
}

// Shared by wait and frames, which set the kind beforehand. On failure the command may be half
// filled, but parse_script then drops it.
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

bool read_frames(const Line& line, Reading&, ScriptCommand& c, std::string& error) {
  c.kind = ScriptCommand::Kind::frames;
  return read_count(line, c, error, "frames");
}

bool read_move(const Line& line, Reading&, ScriptCommand& c, std::string& error) {
  InputEvent e;
  e.type = InputEvent::Type::pointer_move;
  // The size test comes first and guards both accesses to args.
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
  // press and release both lead here, and the command's name alone decides the direction.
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

bool read_key(const Line& line, Reading&, ScriptCommand& c, std::string& error) {
  for (const NamedKey& k : kKeys) {
    if (line.args.size() == 1 && line.args[0] == k.name) {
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

// A file name with a NUL or another control character would name another file
// than the one the line shows.
bool read_file_name(const Line& line, const char* tail, std::string& path, std::string& error) {
  // Taken from rest, not args, so blanks inside a file name are kept.
  path = trimmed(line.rest);
  if (has_control(path)) {
    error = line.name + ": the file name \"" + shown(path) + "\" has a control character";
    return false;
  }
  // False with error still empty means a wrong ending, for which the caller writes its own
  // message; a control character has filled error already. This works because error comes in
  // empty: parse_script declares a new one for each line.
  return ends_with(path, tail);
}

bool read_shot(const Line& line, Reading& reading, ScriptCommand& c, std::string& error) {
  std::string path;
  if (!read_file_name(line, ".png", path, error)) {
    if (error.empty()) error = "shot needs a FILE.png";
    return false;
  }
  c.kind = ScriptCommand::Kind::shot;
  // given keeps the name as the script has it, and path is derived from it; place_script_files
  // later repeats that step with another folder.
  c.given = path;
  c.path = resolved(reading.folder, path);
  return true;
}

bool read_record(const Line& line, Reading& reading, ScriptCommand& c, std::string& error) {
  // stop is looked for before the name is checked, since it would fail the .gif test.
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
  // Set after all the checks, when the line is known to be good.
  reading.recording = true;
  c.kind = ScriptCommand::Kind::record;
  c.given = path;
  c.path = resolved(reading.folder, path);
  return true;
}

bool read_speed(const Line& line, Reading&, ScriptCommand& c, std::string& error) {
  if (line.args.size() != 1 || !parse_speed(line.args[0], c.speed)) {
    error = "speed needs a number 0 or more (1 as recorded, 2 twice as fast, 0 fastest)";
    return false;
  }
  c.kind = ScriptCommand::Kind::speed;
  return true;
}

bool read_end(const Line& line, Reading&, ScriptCommand& c, std::string& error) {
  // args holds no words from a comment, so end # done is accepted.
  if (!line.args.empty()) {
    error = "end takes nothing after it";
    return false;
  }
  c.kind = ScriptCommand::Kind::end;
  return true;
}

// Ties a command's name to the function that reads its line. A new command needs a row in
// kCommands and a function of the ReadCommand form.
struct CommandRule {
  const char* name;
  ReadCommand read;
};

constexpr CommandRule kCommands[] = {
    {"wait", read_wait},    {"frames", read_frames},  {"move", read_move},
    {"press", read_button}, {"release", read_button}, {"key", read_key},
    {"type", read_type},    {"shot", read_shot},      {"record", read_record},
    {"end", read_end},      {"speed", read_speed},
};

// Cuts a line once into the forms the commands need. For the line type, two blanks, a #b: name is
// type, verbatim is one blank and a #b, rest is two blanks, a and one blank, and args holds just
// a.
Line split(const std::string& text) {
  Line line;
  size_t start = 0;
  while (start < text.size() && is_blank(text[start])) ++start;
  size_t end = start;
  while (end < text.size() && !is_blank(text[end])) ++end;
  line.name = text.substr(start, end - start);
  // The test is needed because end + 1 would be past the permitted start of substr when the name
  // ends the line.
  if (end < text.size()) line.verbatim = text.substr(end + 1);
  line.rest = text.substr(end);
  // find gives npos when there is no #, and the smaller value is then the present size, so nothing
  // is cut.
  line.rest.resize(std::min(line.rest.size(), line.rest.find('#')));
  line.args = words_of(line.rest);
  return line;
}

bool parse_line(const std::string& text, Reading& reading, ScriptCommand& c, std::string& error) {
  const Line line = split(text);
  // Names are compared exactly, capitals included. An unknown one falls through to the error,
  // shortened and escaped by shown.
  for (const CommandRule& rule : kCommands) {
    if (line.name == rule.name) return rule.read(line, reading, c, error);
  }
  error = "no command called \"" + shown(line.name) + "\"";
  return false;
}

// Returns false like too_long below, so that load_script can report and leave in one statement.
bool cannot_read(const std::string& file_name, std::string& error) {
  error = file_name + ": cannot be read";
  return false;
}

bool too_long(const std::string& file_name, std::string& error) {
  error = file_name + ": longer than " + std::to_string(kMaxScriptBytes) +
          " bytes, the most a script may be";
  return false;
}

// A script's text kept in memory under a file name, which load_script then uses in place of the
// file. The flag tells that something is held, so the strings need not be examined for it.
struct HeldScript {
  std::string file_name;
  std::string text;
  bool held = false;
};

// One instance for the whole program, built at the first call; hold_script_file writes it and
// load_script reads it.
HeldScript& held_script() {
  static HeldScript held;
  return held;
}

}  // namespace

// Goes through the lines and stops at the first error, with out unchanged until every line has
// been read. The Reading made here passes the folder and the recording state from one line to the
// next.
bool parse_script(const std::string& text, const std::string& file_name, Script& out,
                  std::string& error) {
  Script s;
  s.file_name = file_name;
  Reading reading;
  const size_t slash = file_name.rfind('/');
  // For a file directly under the root the slash itself is kept, so the folder is / and not empty.
  if (slash != std::string::npos) reading.folder = file_name.substr(0, slash == 0 ? 1 : slash);
  s.folder = reading.folder;

  // A byte-order mark, as some editors write at the start of a UTF-8 file.
  size_t begin = text.compare(0, 3, kByteOrderMark) == 0 ? 3 : 0;
  int number = 0;
  while (begin < text.size()) {
    size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(begin, end - begin);
    // One past the line break. A last line without a break sets begin beyond the size and ends the
    // loop; a break at the very end of the text adds no empty line.
    begin = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Used just to skip blank and comment lines; the uncut line goes to parse_line, so that type
    // keeps its trailing blanks.
    const std::string content = trimmed(line);
    if (content.empty() || content.front() == '#') continue;
    ScriptCommand c;
    c.line = number;
    std::string what;
    if (!parse_line(line, reading, c, what)) {
      error = file_name + ":" + std::to_string(number) + ": " + what;
      return false;
    }
    s.commands.push_back(std::move(c));
  }
  // Asks for the spare room left by the growing vector to be given back, as no commands are added
  // after this.
  s.commands.shrink_to_fit();
  out = std::move(s);
  return true;
}

void place_script_files(Script& script, const std::string& folder) {
  for (ScriptCommand& c : script.commands) {
    // Each call starts from given, so folders do not pile up: shots/a.png placed in x and then in
    // y becomes y/shots/a.png. An absolute name stays where it is.
    if (!c.given.empty()) c.path = resolved(folder, c.given);
  }
}

void skip_script_files(Script& script) {
  std::vector<ScriptCommand> kept;
  for (ScriptCommand& c : script.commands) {
    const bool file = c.kind == ScriptCommand::Kind::shot ||
                      c.kind == ScriptCommand::Kind::record ||
                      c.kind == ScriptCommand::Kind::record_stop;
    // The commands are moved out and then replaced by those kept, in their old order. Dropping
    // both kinds of record line leaves no stop without a start.
    if (!file) kept.push_back(std::move(c));
  }
  script.commands = std::move(kept);
}

const char* script_key_name(const InputEvent& key) {
  for (const NamedKey& k : kKeys) {
    // Both type and code must agree, as the same number can be a character in one type and a scan
    // code in the other.
    if (k.type == key.type && k.code == key.code) return k.name;
  }
  return nullptr;
}

void hold_script_file(const std::string& file_name, std::string text) {
  // There is room for one script: a second call replaces the first, and the text is moved, not
  // copied.
  held_script() = HeldScript{file_name, std::move(text), true};
}

bool load_script(const std::string& file_name, Script& out, std::string& error) {
  const HeldScript& held = held_script();
  // The name must match exactly, so a.script and ./a.script count as different and the second
  // would be read from disk. A held text is subject to the same size limit as a file.
  if (held.held && held.file_name == file_name) {
    if (held.text.size() > kMaxScriptBytes) return too_long(file_name, error);
    return parse_script(held.text, file_name, out, error);
  }
  const int fd = ::open(file_name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return cannot_read(file_name, error);
  // Zeroed so that S_ISDIR is false when fstat itself fails, and the error is then the general one
  // and not that of a folder.
  struct stat st {};
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    if (S_ISDIR(st.st_mode)) {
      error = file_name + ": a folder, not a script";
      return false;
    }
    return cannot_read(file_name, error);
  }
  // Read in chunks, so that a pipe or a growing file is held to the limit too.
  std::string text;
  if (S_ISREG(st.st_mode) && st.st_size > 0) {
    // The size is merely a hint for reserving memory, capped at one byte over the limit so that a
    // huge file does not claim its full size.
    text.reserve(static_cast<size_t>(std::min<off_t>(st.st_size, kMaxScriptBytes + 1)));
  }
  char chunk[65536];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    // A signal interrupted the read before any data came, so it is simply tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return cannot_read(file_name, error);
    }
    if (n == 0) break;
    text.append(chunk, static_cast<size_t>(n));
    // Checked after each chunk, so the text exceeds the limit by at most one chunk, 65536 bytes,
    // before reading stops.
    if (text.size() > kMaxScriptBytes) {
      ::close(fd);
      return too_long(file_name, error);
    }
  }
  ::close(fd);
  return parse_script(text, file_name, out, error);
}

}  // namespace platform
