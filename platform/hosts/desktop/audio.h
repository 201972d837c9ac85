// The speaker: a square wave through SDL audio. The device is opened at the
// first tone; when none can be opened the machine runs on silently, and one
// line on standard error says so.
#pragma once

#include <SDL.h>

#include <atomic>

namespace platform::desktop {

class SquareWave {
 public:
  // stem: the program's name, before its one line about a missing device.
  explicit SquareWave(const char* stem) : stem_(stem) {}
  SquareWave(const SquareWave&) = delete;
  SquareWave& operator=(const SquareWave&) = delete;
  ~SquareWave() { close(); }

  void tone(unsigned hz);  // 0 stops it
  void close();

 private:
  bool open();
  void update_playing();
  static void fill(void* self, Uint8* stream, int length);

  SDL_AudioDeviceID device_ = 0;
  const char* stem_;
  bool failed_ = false;  // no device: stay silent, say it once
  unsigned hz_ = 0;
  int rate_ = 0;
  std::atomic<unsigned> playing_hz_{0};
  double phase_ = 0;  // audio thread only: position in the period, 0–1
};

}  // namespace platform::desktop
