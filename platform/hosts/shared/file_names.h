// Names for the files a user asks a host for: STEM-YYYYMMDD-HHMMSS.EXT in the
// current folder, with -2, -3 … when several are taken within a second.
#pragma once

#include <string>

namespace platform {

std::string stamped_file_name(const std::string& stem, const std::string& extension);

}  // namespace platform
