// Reading a script file: from the disk, or from the text a host without a disk
// holds under its name (held_files.h).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>

#include "platform/hosts/shared/held_files.h"
#include "platform/machine/scripts/script.h"
#include "platform/machine/scripts/script_reading.h"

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

}  // namespace

bool load_script(const std::string& file_name, Script& out, std::string& error) {
  if (const std::string* held = held_file(file_name)) {
    if (held->size() > kMaxScriptBytes) return too_long(file_name, error);
    return parse_script(*held, file_name, out, error);
  }
  const int fd = ::open(file_name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return cannot_read(file_name, error);
  struct stat st {};
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    if (S_ISDIR(st.st_mode)) {
      error = shown(file_name) + ": a folder, not a script";
      return false;
    }
    return cannot_read(file_name, error);
  }
  // Read in chunks, so that a pipe or a growing file is held to the limit too.
  std::string text;
  if (S_ISREG(st.st_mode) && st.st_size > 0) {
    text.reserve(static_cast<size_t>(std::min<off_t>(st.st_size, kMaxScriptBytes + 1)));
  }
  char chunk[65536];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return cannot_read(file_name, error);
    }
    if (n == 0) break;
    text.append(chunk, static_cast<size_t>(n));
    if (text.size() > kMaxScriptBytes) {
      ::close(fd);
      return too_long(file_name, error);
    }
  }
  ::close(fd);
  return parse_script(text, file_name, out, error);
}

}  // namespace platform
