#include "platform/device/file_attributes.h"

#include <cerrno>
#include <vector>

#if defined(__linux__)
#include <sys/xattr.h>
#endif

namespace platform {

#if defined(__linux__)
namespace {

using Bytes = std::vector<char>;

// Calls fill(buffer, size) until the buffer holds the whole answer (the
// attribute can grow between the two calls); false with errno set otherwise.
template <typename Fill>
bool read_whole(Bytes& buffer, Fill fill) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    const ssize_t size = fill(nullptr, 0);
    if (size < 0) return false;
    buffer.resize(static_cast<size_t>(size));
    const ssize_t got = fill(buffer.data(), buffer.size());
    if (got >= 0) {
      buffer.resize(static_cast<size_t>(got));
      return true;
    }
    if (errno != ERANGE) return false;
  }
  return false;
}

// The names in a list of NUL-terminated names; an empty list when the file
// system keeps no attributes.
bool names(Bytes& list, std::vector<std::string>& out, bool listed) {
  if (!listed) {
    if (errno != ENOTSUP && errno != ENOSYS) return false;
    list.clear();
  }
  for (size_t start = 0; start < list.size();) {
    size_t end = start;
    while (end < list.size() && list[end] != '\0') ++end;
    if (end > start) out.emplace_back(&list[start], end - start);
    start = end + 1;
  }
  return true;
}

bool contains(const std::vector<std::string>& list, const std::string& name) {
  for (const std::string& n : list) {
    if (n == name) return true;
  }
  return false;
}

}  // namespace

bool copy_extended_attributes(const std::string& from, int to) {
  Bytes list;
  std::vector<std::string> wanted, present;
  const char* source = from.c_str();
  if (!names(list, wanted,
             read_whole(list, [&](char* b, size_t n) { return listxattr(source, b, n); }))) {
    return false;
  }
  if (!names(list, present,
             read_whole(list, [&](char* b, size_t n) { return flistxattr(to, b, n); }))) {
    return false;
  }
  for (const std::string& name : present) {
    if (!contains(wanted, name) && fremovexattr(to, name.c_str()) != 0) return false;
  }
  Bytes value, current;
  for (const std::string& name : wanted) {
    const char* key = name.c_str();
    if (!read_whole(value, [&](char* b, size_t n) { return getxattr(source, key, b, n); })) {
      return false;
    }
    // One the new file already has (a security label given by the system) is
    // left alone: setting it may need a privilege the caller lacks.
    if (contains(present, name) &&
        read_whole(current, [&](char* b, size_t n) { return fgetxattr(to, key, b, n); }) &&
        current == value) {
      continue;
    }
    if (fsetxattr(to, key, value.data(), value.size(), 0) != 0) return false;
  }
  return true;
}

#else

bool copy_extended_attributes(const std::string&, int) {
  return true;  // no extended attributes on this system
}

#endif

}  // namespace platform
