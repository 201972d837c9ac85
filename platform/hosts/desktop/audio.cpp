#include "platform/hosts/desktop/audio.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/hosts/desktop/quiet_stderr.h"

namespace platform::desktop {
namespace {

constexpr int kRate = 44100;
constexpr Sint16 kAmplitude = 3000;  // a speaker's beep, not a blast

}  // namespace

bool SquareWave::open() {
  if (device_ != 0) return true;
  if (failed_) return false;
  const char* why = nullptr;
  {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      why = SDL_GetError();
    } else {
      SDL_AudioSpec want{};
      want.freq = kRate;
      want.format = AUDIO_S16SYS;
      want.channels = 1;
      want.samples = 1024;
      want.callback = &SquareWave::fill;
      want.userdata = this;
      SDL_AudioSpec have{};
      device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
      if (device_ == 0) {
        why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
      } else {
        rate_ = have.freq > 0 ? have.freq : kRate;
      }
    }
  }
  if (device_ == 0) {
    failed_ = true;
    std::fprintf(stderr, "%s: no sound: %s\n", stem_,
                 why != nullptr && *why != '\0' ? why : "no audio device");
    return false;
  }
  return true;
}

void SquareWave::update_playing() {
  const unsigned hz = hz_;
  if (hz != 0 && !open()) return;
  if (device_ == 0) return;
  playing_hz_.store(hz);
  SDL_PauseAudioDevice(device_, hz == 0 ? 1 : 0);
}

void SquareWave::tone(unsigned hz) {
  if (hz == hz_) return;
  hz_ = hz;
  update_playing();
}

void SquareWave::close() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  device_ = 0;  // failed_ stays: a machine without sound says so once a run
  hz_ = 0;
  playing_hz_.store(0);
}

void SquareWave::fill(void* self, Uint8* stream, int length) {
  auto& wave = *static_cast<SquareWave*>(self);
  auto* out = reinterpret_cast<Sint16*>(stream);
  const int samples = length / static_cast<int>(sizeof(Sint16));
  const unsigned hz = wave.playing_hz_.load();
  // Above half the sample rate a square wave is only aliasing: silence instead.
  const double step = hz != 0 && uint64_t{hz} * 2 < static_cast<uint64_t>(wave.rate_)
                          ? static_cast<double>(hz) / wave.rate_
                          : 0.0;
  for (int i = 0; i < samples; ++i) {
    if (step == 0.0) {
      out[i] = 0;
      continue;
    }
    out[i] = wave.phase_ < 0.5 ? kAmplitude : static_cast<Sint16>(-kAmplitude);
    wave.phase_ += step;
    if (wave.phase_ >= 1.0) wave.phase_ -= std::floor(wave.phase_);
  }
}

}  // namespace platform::desktop
