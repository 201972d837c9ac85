// The observers: one or two points of the drawing panel where the machine
// notes each front of the program's animation as it arrives. The program
// reports its fronts once a frame (api/fronts.h); the machine works out the
// arrivals (machine/observers.cpp) and hands this view to the host, which
// shows it, plays it and writes it (hosts/shared/observer_*.h).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace platform {

// One front as it reached an observer. Frames count the animation's frames
// from its first (0); a frame is 0.1 of the program's unit of time.
struct Arrival {
  uint16_t front = 0;          // the front's number: 1 for the animation's first
  int16_t centre_x = 0;        // where the source stood when it emitted it, screen pixels
  uint32_t emitted_frame = 0;  // the first frame that draws it
  uint32_t arrived_frame = 0;  // the first frame whose radius reaches the observer
  uint64_t arrived_ns = 0;     // the machine's time of that frame, from the animation's first
};

struct Observer {
  bool placed = false;
  int16_t x = 0, y = 0;           // screen pixels, inside the drawing panel
  std::vector<Arrival> arrivals;  // in the order they came
};

struct Observers {
  static constexpr char kNames[2] = {'A', 'B'};
  std::array<Observer, 2> at;
  bool animating = false;   // an animation has begun since power-on
  uint32_t frame = 0;       // the animation's frame last drawn
  uint64_t frame_ns = 0;    // its machine time, from the animation's first
  int16_t source_x = 0;     // where the source stands, screen pixels
  int16_t axis_y = 0;       // the source's axis, screen pixels
  int32_t source_step = 0;  // the source's move in the last frame, pixels
  int32_t wave_step = 0;    // a front's growth in the last frame, pixels
  uint32_t changes = 0;     // grows whenever anything above changes

  bool any_placed() const { return at[0].placed || at[1].placed; }
};

// The heard interval of an observer's last two arrivals beside the emitted
// one, in frames; ratio is emitted over heard (the heard frequency over the
// emitted one), negative when the later arrival was emitted first. False
// before two arrivals or when both came in one frame.
struct HeardInterval {
  int64_t emitted_frames = 0;
  int64_t arrived_frames = 0;
  double ratio = 0;
};
inline bool last_interval(const Observer& observer, HeardInterval& out) {
  const std::vector<Arrival>& a = observer.arrivals;
  if (a.size() < 2) return false;
  const Arrival& before = a[a.size() - 2];
  const Arrival& last = a.back();
  out.emitted_frames = int64_t{last.emitted_frame} - int64_t{before.emitted_frame};
  out.arrived_frames = int64_t{last.arrived_frame} - int64_t{before.arrived_frame};
  if (out.arrived_frames == 0) return false;
  out.ratio = static_cast<double>(out.emitted_frames) / static_cast<double>(out.arrived_frames);
  return true;
}

// The steady tone of what an observer hears: 440 Hz times the size of the
// heard-over-emitted ratio, held within A1 to A8 so that it stays audible.
inline double heard_tone_hz(double ratio) {
  const double hz = 440.0 * (ratio < 0 ? -ratio : ratio);
  return hz < 55.0 ? 55.0 : hz > 7040.0 ? 7040.0 : hz;
}

}  // namespace platform
