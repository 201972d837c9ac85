// Files a host without a disk holds in memory (the page hands in the lesson it
// opened as text): read by name as if from the disk.
#pragma once

#include <memory>
#include <string>

namespace platform {

// Holds text as the file of that name; a later call replaces it, while a
// reader that has it keeps the text it took.
void hold_file(const std::string& name, std::string text);
// The text held under name, or null.
std::shared_ptr<const std::string> held_file(const std::string& name);

}  // namespace platform
