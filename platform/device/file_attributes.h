// A replacement's extended attributes made the same as the file it replaces:
// its access ACL (so the owning group keeps its own bits rather than the ACL
// mask), its user and security attributes, and none that the new file took
// from its folder's default ACL.
#pragma once

#include <string>

namespace platform {

// False when one could not be read, set or removed: the replacement would then
// differ from the file, which is better written in place.
bool copy_extended_attributes(const std::string& from, int to);

}  // namespace platform
