// The speaker's samples: the program's square wave, and while the user
// listens, a steady tone for each observer and a short click at each front
// that reaches one. Kept apart from SDL so that what is heard can be checked.
#pragma once

#include <array>
#include <cstdint>

namespace platform::desktop {

// What is to sound, as the program's thread last set it.
struct SpeakerVoices {
  unsigned program_hz = 0;                // 0: silent
  std::array<unsigned, 2> observer_hz{};  // 0: silent
  uint32_t clicks = 0;                    // grows by one for every click asked for
};

// The audio thread's own state between two buffers.
struct SpeakerState {
  double program_phase = 0;                // position in the period, 0–1
  std::array<double, 2> observer_phase{};  // the same
  uint32_t clicks_played = 0;
  int click_left = 0;  // samples of the click that still sound
  double click_phase = 0;
};

// One buffer of samples at rate per second.
void mix_speaker(const SpeakerVoices& voices, SpeakerState& state, int16_t* out, int samples,
                 int rate);

// A click's length: a few milliseconds.
int click_samples(int rate);

}  // namespace platform::desktop
