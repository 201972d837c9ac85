#include "platform/device/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/device/file_attributes.h"
#include "platform/device/file_target.h"
#include "platform/device/file_temporaries.h"

namespace platform {
namespace {

std::string reason_of(int error) {
  return std::strerror(error);
}

int create_exclusive(const std::string& target, mode_t mode, std::string& name) {
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    name = temporary_name(target, attempt);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) hold_temporary(fd);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// An existing file that a replacement would leave as it is to everyone else:
// one link, the caller may write it, and it is the caller's (or the caller is
// root and can give the replacement its owner).
bool replaceable(const std::string& target, const struct stat& st) {
  if (!S_ISREG(st.st_mode) || st.st_nlink != 1) return false;
  if (st.st_uid != geteuid() && geteuid() != 0) return false;
  return faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0;
}

bool same_owner_and_mode(int fd, const struct stat& st) {
  struct stat made {};
  return fstat(fd, &made) == 0 && made.st_uid == st.st_uid && made.st_gid == st.st_gid &&
         (made.st_mode & 07777) == (st.st_mode & 07777);
}

}  // namespace

FileReplacement::~FileReplacement() {
  abandon();
}

bool FileReplacement::open(const std::string& path, std::string& reason) {
  abandon();
  const FileTarget target = file_target(path);
  if (target.error != 0) {
    reason = reason_of(target.error);
    return false;
  }
  target_ = target.path;
  finish_stale_temporaries(folder_of(target_));
  struct stat st {};
  errno = 0;
  const bool exists = stat(target_.c_str(), &st) == 0;
  if (!exists && errno == ENOENT) {
    // A new file: made as a plain create would make it, under another name.
    fd_ = create_exclusive(target_, 0666, temporary_);
  } else if (exists && replaceable(target_, st)) {
    fd_ = create_exclusive(target_, 0600, temporary_);
    if (fd_ >= 0) {
      // A folder that cannot keep owner or permissions (a FAT stick) gives
      // every file the same ones: only a replacement that differs is refused.
      // The access ACL comes after the mode, which then keeps the ACL's mask.
      const bool owner_kept = fchown(fd_, st.st_uid, st.st_gid) == 0;
      const bool mode_kept = fchmod(fd_, st.st_mode & 07777) == 0;
      const bool attributes_kept = copy_extended_attributes(target_, fd_);
      if (!attributes_kept || (!(owner_kept && mode_kept) && !same_owner_and_mode(fd_, st))) {
        abandon();
      }
    }
  }
  if (fd_ < 0) temporary_.clear();
  if (fd_ >= 0) return true;
  // Everything else, and a folder where no temporary file can be made, or one
  // that would differ from the file: the file itself, opened as a plain open
  // would.
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ < 0) {
    reason = reason_of(errno);
    return false;
  }
  return true;
}

bool FileReplacement::commit(std::string& reason) {
  if (fd_ < 0) {
    reason = "not open";
    return false;
  }
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) {
    reason = reason_of(errno);
    if (!temporary_.empty()) unlink(temporary_.c_str());
    temporary_.clear();
    return false;
  }
  if (temporary_.empty()) return true;
  const bool renamed = std::rename(temporary_.c_str(), target_.c_str()) == 0;
  if (!renamed) {
    reason = reason_of(errno);
    unlink(temporary_.c_str());
  }
  temporary_.clear();
  return renamed;
}

void FileReplacement::abandon() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) unlink(temporary_.c_str());
  temporary_.clear();
}

}  // namespace platform
