// Files a host without a disk holds in memory (the page hands in the lesson it
// opened as text): read by name as if from the disk.
#pragma once

#include <string>

namespace platform {

// Holds text as the file of that name; a later call replaces it.
void hold_file(const std::string& name, std::string text);
// The text held under name, or null.
const std::string* held_file(const std::string& name);

}  // namespace platform
