// The command line, read before the machine starts: the program itself takes no
// arguments, but answers --help and --version.
#pragma once

// Returns the exit status when the arguments end the run here (0 after --help
// or --version, 2 after anything else, with the usage on standard error), or
// -1 when there are none and the program is to start.
int riga_di_comando(int argc, const char* const* argv);
