// Standard input, output and error that the program was started without.
#pragma once

namespace platform {

// Opens each of descriptors 0, 1 and 2 that is closed on /dev/null, so that no
// file, window connection or recording opened later takes its number and
// receives what is meant for a standard stream. Called before anything opens.
void open_missing_standard_streams();

}  // namespace platform
