// Names for the files a user asks a host for: STEM-YYYYMMDD-HHMMSS.EXT, with
// -2, -3 … when several are taken within a second.
#pragma once

#include <initializer_list>
#include <string>

namespace platform {

// In the current folder.
std::string stamped_file_name(const std::string& stem, const std::string& extension);

// FOLDER/STEM-YYYYMMDD-HHMMSS without an extension, free for every one of
// extensions (a recording's .gif and .script share it); folder empty: the
// current folder.
std::string stamped_base(const std::string& folder, const std::string& stem,
                         std::initializer_list<const char*> extensions);

// The same, its files made at once, empty and exclusively, so that no other
// recording of this or another program takes the name before they are
// written; empty when none can be made, with the reason in error.
std::string reserved_base(const std::string& folder, const std::string& stem,
                          std::initializer_list<const char*> extensions, std::string& error);
// Removes what is left of a reservation that was never written: the files of
// base that are still empty.
void release_reserved(const std::string& base, std::initializer_list<const char*> extensions);

// A path as a user can find it again: relative paths from the current folder.
std::string absolute_path(const std::string& path);

}  // namespace platform
