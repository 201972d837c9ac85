// What the script reader's parts share: a script's own text as an error line
// shows it, the numbers its commands take, and the keys of a typed text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/machine/scripts/script.h"

namespace platform {

// At most 80 characters of text, each byte that is not part of a printable
// UTF-8 character as \xHH.
std::string shown(const std::string& text);
// A control character: a file name with one names another file than it shows.
bool has_control(const std::string& s);

// The folder a script's relative paths start from: its file's, or empty for
// the working folder.
std::string script_folder(const std::string& file_name);

// What the lines read so far leave for the next.
struct Reading {
  std::string folder;  // of the script
  bool recording = false;
};

// One line of a script (without its LF), numbered: true with is_command false
// for a blank line or a comment; false with "FILE:LINE: what is wrong" in
// error for a malformed one.
bool read_script_line(std::string line, int number, const std::string& file_name, Reading& reading,
                      ScriptCommand& c, bool& is_command, std::string& error);
// A command's file under a script's rule (ScriptFilesRule): kept false for a
// command skipped; false with "FILE:LINE: …" in error for a name that leaves
// the folder it is placed in.
bool place_command(const Script& script, ScriptCommand& c, bool& kept, std::string& error);

// A whole decimal number 0 to 2^32 − 1.
bool parse_count(const std::string& word, uint64_t& value);
// A decimal number 0 or more, digits with at most one point: 2, 0.5, 0.015625.
bool parse_speed(const std::string& word, double& value);
// Seconds 0 to 2^32 − 1, with at most nine decimals after a point: the
// nanoseconds of an `at` line.
bool parse_instant(const std::string& word, uint64_t& ns);
// A whole number 0 to limit − 1.
bool parse_coordinate(const std::string& word, int limit, int16_t& value);

InputEvent key_event(InputEvent::Type type, uint8_t code);
// The keys of a `type` line's text, with its escapes (\n \b \e \\).
bool parse_text(const std::string& text, std::vector<InputEvent>& keys, std::string& error);

}  // namespace platform
