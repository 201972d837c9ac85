#include "platform/hosts/desktop/audio.h"

#include <cstdint>
#include <cstdio>

#include "platform/hosts/desktop/quiet_stderr.h"

namespace platform::desktop {
namespace {

constexpr int kRate = 44100;

}  // namespace

bool Speaker::open() {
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
      want.callback = &Speaker::fill;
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

void Speaker::update_playing() {
  const bool sounds = hz_ != 0 || observer_hz_[0] != 0 || observer_hz_[1] != 0 || clicks_on_;
  if (sounds && !open()) return;
  if (device_ == 0) return;
  playing_hz_.store(hz_);
  for (size_t v = 0; v < observer_hz_.size(); ++v) playing_observer_hz_[v].store(observer_hz_[v]);
  SDL_PauseAudioDevice(device_, sounds ? 0 : 1);
}

void Speaker::tone(unsigned hz) {
  if (hz == hz_) return;
  hz_ = hz;
  update_playing();
}

void Speaker::listen(const std::array<unsigned, 2>& hz, bool clicks) {
  if (hz == observer_hz_ && clicks == clicks_on_) return;
  observer_hz_ = hz;
  clicks_on_ = clicks;
  update_playing();
}

void Speaker::click() {
  if (clicks_on_ && device_ != 0) clicks_.fetch_add(1);
}

void Speaker::close() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  device_ = 0;  // failed_ stays: a machine without sound says so once a run
  hz_ = 0;
  observer_hz_ = {};
  clicks_on_ = false;
  playing_hz_.store(0);
  for (auto& hz : playing_observer_hz_) hz.store(0);
}

void Speaker::fill(void* self, Uint8* stream, int length) {
  auto& speaker = *static_cast<Speaker*>(self);
  SpeakerVoices voices;
  voices.program_hz = speaker.playing_hz_.load();
  for (size_t v = 0; v < voices.observer_hz.size(); ++v) {
    voices.observer_hz[v] = speaker.playing_observer_hz_[v].load();
  }
  voices.clicks = speaker.clicks_.load();
  mix_speaker(voices, speaker.state_, reinterpret_cast<Sint16*>(stream),
              length / static_cast<int>(sizeof(Sint16)), speaker.rate_);
}

}  // namespace platform::desktop
