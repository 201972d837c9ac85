// Writing a named file as opening it for writing would, so that links,
// permissions, owners, devices and FIFOs behave as they always do, and so that
// a write that fails or is cut short leaves the old contents where that can be
// done: a regular file of the caller's, with one link, in a folder the caller
// can write, is written to a temporary file beside it (".NAME.PID-N", so one
// left by a power cut is recognisable) that replaces it once complete, with the
// file's owner, mode, ACL and extended attributes (a file whose attributes
// cannot be given to the replacement is written in place). Any other target
// is written in place. A symbolic link that the kernel's protection of sticky
// world-writable folders could refuse is refused, whatever the machine's
// setting. Opening a file beside temporaries of writers that were killed
// finishes them (file_temporaries.h).
#pragma once

#include <string>

namespace platform {

class FileReplacement {
 public:
  FileReplacement() = default;
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  ~FileReplacement();  // abandons a file not committed

  // Opens path for writing; false, with the system's reason, where opening the
  // file itself for writing would fail.
  bool open(const std::string& path, std::string& reason);
  // The open descriptor, owned by this object.
  int descriptor() const { return fd_; }
  // Closes the file and puts it in place; false with the reason when the close
  // or the replacement failed (the old contents then stay where kept).
  bool commit(std::string& reason);
  // Closes the file and removes a temporary one.
  void abandon();

 private:
  int fd_ = -1;
  std::string target_;     // the file replaced, links followed
  std::string temporary_;  // empty when written in place
};

}  // namespace platform
