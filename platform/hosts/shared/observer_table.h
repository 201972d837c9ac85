// The observers' files: their table as one CSV for an Italian spreadsheet
// (semicolons, decimal comma, UTF-8), one row an arrival in the order of
// arrival, and for each observer a WAV of what it heard, a click at each
// arrival on the machine's time from the animation's first frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/observers.h"

namespace platform {

constexpr char kObserverTableHeader[] =
    "osservatore;x;y;fronte;x centro;emesso (frame);arrivato (frame);emesso;arrivato;"
    "intervallo emissioni;intervallo arrivi;rapporto";

// The WAV's sampling: 8-bit mono, enough for clicks.
constexpr uint32_t kHeardSampleRate = 11025;

std::string observer_table_csv(const Observers& observers);
// The WAV of one observer, from the animation's first frame to its last.
std::string observer_sound_wav(const Observer& observer, uint64_t length_ns);
// The sample where the click of an arrival at ns begins.
uint64_t heard_sample(uint64_t ns);

// FILE.csv's sounds: FILE-A.wav and FILE-B.wav beside it.
std::string observer_sound_path(const std::string& csv_path, char name);

}  // namespace platform
