// The observers' files on a disk: FILE.csv, and FILE-A.wav, FILE-B.wav for
// the observers placed, each written whole or not at all.
#pragma once

#include <string>
#include <vector>

#include "platform/observers.h"

namespace platform {

// False with a one-line reason naming the file that could not be written;
// written lists the paths written.
bool write_observer_files(const std::string& csv_path, const Observers& observers,
                          std::vector<std::string>& written, std::string& error);

}  // namespace platform
