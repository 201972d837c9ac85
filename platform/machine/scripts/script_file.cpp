// Reading a script file: from the disk, or from the text a host without a disk
// holds under its name (held_files.h). A first pass reads it through, checking
// every line; the player reads it again as it plays.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/hosts/shared/held_files.h"
#include "platform/machine/scripts/script.h"
#include "platform/machine/scripts/script_reading.h"
#include "platform/machine/scripts/script_source.h"

namespace platform {
namespace {

bool cannot_read(const std::string& file_name, std::string& error) {
  error = shown(file_name) + ": cannot be read";
  return false;
}

bool too_long(const std::string& file_name, std::string& error) {
  error = shown(file_name) + ": longer than " + std::to_string(kMaxScriptBytes) +
          " bytes, the most a script may be";
  return false;
}

// What cannot be read twice (a pipe, a terminal) is held whole, up to the limit.
bool read_whole(int fd, const std::string& file_name, std::string& text, std::string& error) {
  char chunk[65536];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return cannot_read(file_name, error);
    if (n == 0) return true;
    text.append(chunk, static_cast<size_t>(n));
    if (text.size() > kMaxScriptBytes) return too_long(file_name, error);
  }
}

// The source of the file's text: the file itself when it can be read again
// from its start, else its text read whole.
std::shared_ptr<const ScriptSource> open_source(const std::string& file_name, std::string& error) {
  if (std::shared_ptr<const std::string> held = held_file(file_name)) {
    return std::make_shared<const ScriptSource>(std::move(held));
  }
  const int fd = ::open(file_name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    cannot_read(file_name, error);
    return nullptr;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    if (S_ISDIR(st.st_mode)) {
      error = shown(file_name) + ": a folder, not a script";
    } else {
      cannot_read(file_name, error);
    }
    return nullptr;
  }
  if (S_ISREG(st.st_mode)) return std::make_shared<const ScriptSource>(fd);
  auto text = std::make_shared<std::string>();
  const bool read = read_whole(fd, file_name, *text, error);
  ::close(fd);
  if (!read) return nullptr;
  return std::make_shared<const ScriptSource>(std::shared_ptr<const std::string>(std::move(text)));
}

}  // namespace

namespace {

// The first pass: every line read and checked, nothing kept.
bool check_lines(const Script& s, std::string& error) {
  ScriptCursor cursor(s);
  std::string why;
  while (cursor.next(why) != nullptr) {
  }
  if (why.empty()) return true;
  error = why;
  return false;
}

}  // namespace

bool load_script(const std::string& file_name, Script& out, std::string& error) {
  Script s;
  s.file_name = file_name;
  s.folder = script_folder(file_name);
  s.source = open_source(file_name, error);
  if (!s.source || !check_lines(s, error)) return false;
  out = std::move(s);
  return true;
}

bool check_script(const std::string& text, const std::string& file_name, std::string& error) {
  Script s;
  s.file_name = file_name;
  s.folder = script_folder(file_name);
  s.source = std::make_shared<const ScriptSource>(std::string_view(text));
  return check_lines(s, error);
}

}  // namespace platform
