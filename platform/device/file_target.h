// The file a write to a named path reaches: every symbolic link on the way
// followed as the kernel follows it, and refused where the kernel's protection
// of links in sticky world-writable folders would refuse it (a link that
// belongs neither to the caller nor to the folder's owner), whatever the
// machine's fs.protected_symlinks says.
#pragma once

#include <string>

namespace platform {

struct FileTarget {
  std::string path;  // no link left on the way; the path itself when the walk is the kernel's
  int error = 0;     // EACCES for a refused link, ELOOP for too many; 0 when reachable
};

FileTarget file_target(const std::string& path);

// The folder part of path: "." for a bare name, "/" for a name at the root.
std::string folder_of(const std::string& path);

}  // namespace platform
