// The text of a script read as it plays, and its lines read from it in turn:
// the reader goes through it once to check it and again as the player plays,
// holding one chunk and one line at a time.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// A script's text: the file it was read from, kept open so that the second
// pass reads what the first checked even when an editor has replaced the file
// since, or text in memory (a host's, a pipe's read whole, a string of the
// caller's that outlives the source).
class ScriptSource {
 public:
  explicit ScriptSource(int fd);  // owns fd
  explicit ScriptSource(std::shared_ptr<const std::string> text);
  explicit ScriptSource(std::string_view text);  // not owned
  ~ScriptSource();
  ScriptSource(const ScriptSource&) = delete;
  ScriptSource& operator=(const ScriptSource&) = delete;

  // Up to size bytes from offset on: 0 at the end, -1 when they cannot be read.
  ssize_t read_at(uint64_t offset, char* buffer, size_t size) const;

 private:
  int fd_ = -1;
  std::shared_ptr<const std::string> owned_;
  std::string_view text_;
};

// The lines of a source from its start, each without its line end (LF; a CR
// before it stays), numbered from 1, a leading UTF-8 byte-order mark left out;
// a last line without an LF counts when it is not empty.
class ScriptLines {
 public:
  // A line longer than longest_line is an error.
  ScriptLines(const ScriptSource& source, const std::string& file_name, size_t longest_line);

  // The next line: false at the end, or with error when the text cannot be
  // read on or the line is too long.
  bool next(std::string& line, int& number, std::string& error);

 private:
  bool fill(std::string& error);  // the next chunk; false at the end or on error

  const ScriptSource& source_;
  const std::string& file_name_;
  size_t longest_line_;
  uint64_t offset_ = 0;  // of the next chunk
  std::unique_ptr<char[]> chunk_;
  size_t chunk_size_ = 0, chunk_at_ = 0;
  bool at_end_ = false;
  bool failed_ = false;  // the error has been given
  int number_ = 0;       // of the last line handed out
  std::string line_;
};

}  // namespace platform
