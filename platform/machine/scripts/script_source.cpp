// A script's text, from a file kept open or from memory, and its lines.
#include "platform/machine/scripts/script_source.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <utility>

#include "platform/machine/scripts/script_reading.h"

namespace platform {
namespace {

constexpr size_t kChunkBytes = 65536;
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

}  // namespace

ScriptSource::ScriptSource(int fd) : fd_(fd) {}

ScriptSource::ScriptSource(std::shared_ptr<const std::string> text)
    : owned_(std::move(text)), text_(*owned_) {}

ScriptSource::ScriptSource(std::string_view text) : text_(text) {}

ScriptSource::~ScriptSource() {
  if (fd_ >= 0) ::close(fd_);
}

ssize_t ScriptSource::read_at(uint64_t offset, char* buffer, size_t size) const {
  if (fd_ < 0) {
    if (offset >= text_.size()) return 0;
    const size_t n = std::min(size, text_.size() - static_cast<size_t>(offset));
    std::memcpy(buffer, text_.data() + offset, n);
    return static_cast<ssize_t>(n);
  }
  if (offset > static_cast<uint64_t>(INT64_MAX)) return -1;
  for (;;) {
    const ssize_t n = ::pread(fd_, buffer, size, static_cast<off_t>(offset));
    if (n >= 0 || errno != EINTR) return n;
  }
}

ScriptLines::ScriptLines(const ScriptSource& source, const std::string& file_name,
                         size_t longest_line)
    : source_(source),
      file_name_(file_name),
      longest_line_(longest_line),
      chunk_(new char[kChunkBytes]) {}

bool ScriptLines::fill(std::string& error) {
  if (at_end_) return false;
  const ssize_t n = source_.read_at(offset_, chunk_.get(), kChunkBytes);
  if (n < 0) {
    error = shown(file_name_) + ": cannot be read";
    at_end_ = failed_ = true;
    return false;
  }
  if (n == 0) {
    at_end_ = true;
    return false;
  }
  offset_ += static_cast<uint64_t>(n);
  chunk_size_ = static_cast<size_t>(n);
  chunk_at_ = 0;
  return true;
}

bool ScriptLines::next(std::string& line, int& number, std::string& error) {
  if (failed_) return false;
  line_.clear();
  bool ended = false;  // by an LF
  for (;;) {
    if (chunk_at_ == chunk_size_ && !fill(error)) break;
    const char* start = chunk_.get() + chunk_at_;
    const size_t left = chunk_size_ - chunk_at_;
    const void* lf = std::memchr(start, '\n', left);
    const size_t taken =
        lf != nullptr ? static_cast<size_t>(static_cast<const char*>(lf) - start) : left;
    if (line_.size() + taken > longest_line_) {
      error = shown(file_name_) + ":" + std::to_string(number_ + 1) + ": longer than " +
              std::to_string(longest_line_) + " bytes, the most a line may be";
      at_end_ = failed_ = true;
      chunk_at_ = chunk_size_ = 0;
      return false;
    }
    line_.append(start, taken);
    chunk_at_ += lf != nullptr ? taken + 1 : taken;
    if (lf != nullptr) {
      ended = true;
      break;
    }
  }
  if (failed_ || (!ended && line_.empty())) return false;
  if (number_ == INT_MAX) {
    error = shown(file_name_) + ": more than " + std::to_string(INT_MAX) +
            " lines, the most a script may have";
    at_end_ = failed_ = true;
    return false;
  }
  ++number_;
  if (number_ == 1 && line_.compare(0, 3, kByteOrderMark) == 0) line_.erase(0, 3);
  number = number_;
  line = std::move(line_);
  return true;
}

}  // namespace platform
