// The temporary files of the disk's writer: ".NAME.PID-N" beside the file
// they will replace, held locked while written, and what is left of them when
// their writer was killed.
#pragma once

#include <string>

namespace platform {

// ".NAME.PID-N" beside target, NAME cut short (at a character's start) so that
// the name stays within the file system's limit.
std::string temporary_name(const std::string& target, unsigned attempt);

// A temporary's NAME and PID; false when entry is not a temporary's name.
bool temporary_parts(const std::string& entry, std::string& name, long& pid);

// Marks the temporary open on fd as written: nobody finishes it while the
// lock lasts (it ends with the process, however the process ends).
void hold_temporary(int fd);

// Finishes the caller's temporaries in folder whose writer no longer runs and
// holds no lock. A GIF whose images up to some point are whole is ended after
// the last of them and kept as NAME-recuperata.gif (NAME without its ".gif"),
// its path printed on standard error; any other is removed.
void finish_stale_temporaries(const std::string& folder);

}  // namespace platform
