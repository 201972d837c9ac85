// A script's commands one at a time: from memory, or read again from its
// source line by line, each line checked as the first pass checked it.
#include <string>
#include <utility>

#include "platform/machine/scripts/script.h"
#include "platform/machine/scripts/script_reading.h"
#include "platform/machine/scripts/script_source.h"

namespace platform {

struct ScriptCursor::Lines {
  ScriptLines lines;
  Reading reading;
  ScriptCommand command;  // the one handed last
};

ScriptCursor::ScriptCursor(const Script& script) : script_(script) {
  if (script.source) {
    lines_.reset(new Lines{ScriptLines(*script.source, script.file_name, kMaxScriptBytes),
                           Reading{script.folder}, ScriptCommand{}});
  }
}

ScriptCursor::~ScriptCursor() = default;

const ScriptCommand* ScriptCursor::next(std::string& error) {
  if (!lines_) {
    return index_ < script_.commands.size() ? &script_.commands[index_++] : nullptr;
  }
  std::string line;
  int number = 0;
  ScriptCommand& c = lines_->command;
  while (lines_->lines.next(line, number, error)) {
    c = ScriptCommand{};
    bool is_command = false, kept = false;
    if (!read_script_line(std::move(line), number, script_.file_name, lines_->reading, c,
                          is_command, error)) {
      return nullptr;
    }
    if (!is_command) continue;
    if (!place_command(script_, c, kept, error)) return nullptr;
    if (kept) return &c;
  }
  return nullptr;
}

}  // namespace platform
