#include "platform/device/file_target.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <deque>

namespace platform {
namespace {

constexpr int kMaxLinks = 40;  // the kernel's own limit

std::deque<std::string> components_of(const std::string& path) {
  std::deque<std::string> parts;
  for (size_t start = 0; start <= path.size();) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

std::string joined(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder == "/" ? "/" + name : folder + "/" + name;
}

// Following the link (lstat st) in folder would be refused by the kernel's
// protection: a sticky folder that everyone may write, and a link that is
// neither the caller's nor the folder owner's.
bool protected_link(const std::string& folder, const struct stat& link) {
  struct stat dir {};
  if (stat(folder.empty() ? "." : folder.c_str(), &dir) != 0) return false;
  const bool sticky_and_open = (dir.st_mode & S_ISVTX) != 0 && (dir.st_mode & S_IWOTH) != 0;
  return sticky_and_open && link.st_uid != geteuid() && link.st_uid != dir.st_uid;
}

bool read_link(const std::string& path, off_t size_hint, std::string& value) {
  size_t size = size_hint > 0 ? static_cast<size_t>(size_hint) + 1 : 256;
  for (;;) {
    value.assign(size, '\0');
    const ssize_t n = readlink(path.c_str(), &value[0], size);
    if (n < 0) return false;
    if (static_cast<size_t>(n) < size) {
      value.resize(static_cast<size_t>(n));
      return true;
    }
    size *= 2;  // the link grew since lstat
  }
}

}  // namespace

std::string folder_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

FileTarget file_target(const std::string& path) {
  // An empty name and one that names a folder ("…/") are the plain open's to refuse.
  if (path.empty() || path.back() == '/') return {path, 0};
  std::deque<std::string> pending = components_of(path);
  std::string resolved = path.front() == '/' ? "/" : "";
  int links = 0;
  while (!pending.empty()) {
    const std::string name = pending.front();
    pending.pop_front();
    if (name == ".") continue;
    const std::string candidate = joined(resolved, name);
    struct stat st {};
    if (lstat(candidate.c_str(), &st) != 0) {
      // What does not exist yet is the kernel's to walk (or to refuse).
      std::string whole = candidate;
      for (const std::string& rest : pending) whole = joined(whole, rest);
      return {whole, 0};
    }
    if (!S_ISLNK(st.st_mode)) {
      resolved = candidate;
      continue;
    }
    if (protected_link(resolved, st)) return {path, EACCES};
    if (++links > kMaxLinks) return {path, ELOOP};
    std::string value;
    if (!read_link(candidate, st.st_size, value) || value.empty()) return {path, 0};
    std::deque<std::string> inside = components_of(value);
    pending.insert(pending.begin(), inside.begin(), inside.end());
    if (value.front() == '/') resolved = "/";
  }
  return {resolved.empty() ? "." : resolved, 0};
}

}  // namespace platform
