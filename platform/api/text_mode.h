// The terminal the program started from, for what it says before graphics
// start or after they failed.
#pragma once

// One key from the terminal, unechoed and without waiting for Enter. A standard
// input that is closed or not a terminal has no one to press a key: that counts
// as the key, so the program never hangs.
void wait_for_terminal_key();
