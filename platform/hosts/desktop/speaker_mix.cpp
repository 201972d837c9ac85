#include "platform/hosts/desktop/speaker_mix.h"

#include <algorithm>
#include <cmath>

namespace platform::desktop {
namespace {

constexpr double kTwoPi = 6.28318530717958647692;
constexpr double kProgramAmplitude = 3000;   // a speaker's beep, not a blast
constexpr double kObserverAmplitude = 1200;  // under the program's own beep
constexpr double kClickAmplitude = 6000;
constexpr double kClickHz = 1800;

// The step through a period for hz, or 0 above half the rate, where a wave
// is only aliasing.
double step_of(unsigned hz, int rate) {
  if (hz == 0 || rate <= 0 || uint64_t{hz} * 2 >= static_cast<uint64_t>(rate)) return 0;
  return static_cast<double>(hz) / rate;
}

void advance(double& phase, double step) {
  phase += step;
  if (phase >= 1.0) phase -= std::floor(phase);
}

}  // namespace

int click_samples(int rate) {
  return std::max(1, rate / 250);  // 4 ms
}

void mix_speaker(const SpeakerVoices& voices, SpeakerState& state, int16_t* out, int samples,
                 int rate) {
  const double program_step = step_of(voices.program_hz, rate);
  std::array<double, 2> observer_step{};
  for (size_t v = 0; v < observer_step.size(); ++v) {
    observer_step[v] = step_of(voices.observer_hz[v], rate);
  }
  const int click_length = click_samples(rate);
  const double click_step = step_of(static_cast<unsigned>(kClickHz), rate);
  for (int i = 0; i < samples; ++i) {
    // Clicks asked for while one sounds start it afresh: they came within
    // milliseconds, one click is what an ear makes of them.
    if (state.clicks_played != voices.clicks) {
      state.clicks_played = voices.clicks;
      state.click_left = click_length;
      state.click_phase = 0;
    }
    double level = 0;
    if (program_step != 0) {
      level += state.program_phase < 0.5 ? kProgramAmplitude : -kProgramAmplitude;
      advance(state.program_phase, program_step);
    }
    for (size_t v = 0; v < observer_step.size(); ++v) {
      if (observer_step[v] == 0) continue;
      level += kObserverAmplitude * std::sin(kTwoPi * state.observer_phase[v]);
      advance(state.observer_phase[v], observer_step[v]);
    }
    if (state.click_left > 0) {
      const double size = kClickAmplitude * state.click_left / click_length;
      level += state.click_phase < 0.5 ? size : -size;
      advance(state.click_phase, click_step);
      --state.click_left;
    }
    out[i] = static_cast<int16_t>(std::clamp(level, -32767.0, 32767.0));
  }
}

}  // namespace platform::desktop
