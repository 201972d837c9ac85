// The speaker through SDL audio: the program's square wave, and what the
// observers make heard while the user listens (speaker_mix.h). The device is
// opened at the first sound; when none can be opened the machine runs on
// silently, and one line on standard error says so.
#pragma once

#include <SDL.h>

#include <array>
#include <atomic>
#include <cstdint>

#include "platform/hosts/desktop/speaker_mix.h"

namespace platform::desktop {

class Speaker {
 public:
  // stem: the program's name, before its one line about a missing device.
  explicit Speaker(const char* stem) : stem_(stem) {}
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;
  ~Speaker() { close(); }

  void tone(unsigned hz);  // the program's; 0 stops it
  // The observers' steady tones (0: none) and whether their clicks may sound.
  void listen(const std::array<unsigned, 2>& hz, bool clicks);
  void click();  // one click now, when listening
  void close();

 private:
  bool open();
  void update_playing();
  static void fill(void* self, Uint8* stream, int length);

  SDL_AudioDeviceID device_ = 0;
  const char* stem_;
  bool failed_ = false;  // no device: stay silent, say it once
  unsigned hz_ = 0;
  std::array<unsigned, 2> observer_hz_{};
  bool clicks_on_ = false;
  int rate_ = 0;
  // Set by the program's thread, read by the audio thread.
  std::atomic<unsigned> playing_hz_{0};
  std::array<std::atomic<unsigned>, 2> playing_observer_hz_{};
  std::atomic<uint32_t> clicks_{0};
  SpeakerState state_;  // audio thread only
};

}  // namespace platform::desktop
