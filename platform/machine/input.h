// The machine's input: the user's events as the host translates them, the
// script played beside them, the rule that hands a demonstration over to the
// user, and the log of every event handed to the program, at the machine's
// time, from which a recording's script is written.
#pragma once

#include <cstdint>
#include <string>

#include "platform/host.h"

namespace platform {

struct Script;

// logged: the host's user can record the run, and the log is kept.
void input_power_on(uint64_t now_ns, double speed, bool logged);
// Plays script from now on: its times count from now_ns, its frames from
// frames. Replaces any script played before. A script that does not quit at
// its last line leaves the machine to the user (a window).
void play_script(const Script& script, uint64_t now_ns, uint64_t frames,
                 bool quit_at_last_line = true);

// A script is playing: it has lines left and the user has not taken over.
bool script_playing();
// The next event for the program, if any: the user's first, then the script's
// (whose file commands go to the host). A press or a key of the user ends a
// demonstration that hands over. A comma the user types while the program
// reads a value is handed as a point. Every event is noted at now_ns, as handed.
bool next_input(Host& host, uint64_t now_ns, uint64_t frames, InputEvent& event);
// The script reached a `pause` line since the last call: true once for it.
bool take_script_pause();
// An event the machine makes itself (the panel's speed), noted as handed.
void note_input(uint64_t now_ns, const InputEvent& event);
// The program has seen the event handed last (it read the pointer, or the
// event kept its poll from idling): the log keeps it (InputLog::seen).
void input_seen();
// The machine's time at which the script has something to do next: now_ns or
// before when it has something now, UINT64_MAX when only the user can change
// anything.
uint64_t script_due_ns(uint64_t frames);

// The script that replays the run from power-on to to_ns, recording gif_name
// from from_ns on.
std::string script_of_input(uint64_t from_ns, uint64_t to_ns, const std::string& gif_name,
                            const std::string& heading);

}  // namespace platform
