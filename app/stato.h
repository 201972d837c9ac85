// The simulation state: the four parameters that the user enters, the source's
// position and the wave table of the current or last run. Global, zero at start.
#pragma once

#include <cstdint>

// One wavefront: the centre's x (where the source stood at emission) and the
// radius, in the animation viewport's pixels.
struct onda {
  int16_t x, r;
};

constexpr int16_t cy = 170;           // y of the source axis in the viewport
constexpr int16_t limite_onde = 500;  // a run ends by itself after this many fronts

extern float velox_s;  // source displacement per frame, pixels
extern float accel_s;  // change of that displacement per unit of time
extern float tempo;    // time between two emissions, a frame being 0.1
extern float velox_o;  // pixels added to every radius per frame

extern int16_t sx;  // source x in viewport coordinates
extern int16_t no;  // fronts emitted; the newest is o[no]

// Index 0 is never used; the table holds every front a run can emit.
extern onda o[limite_onde + 1];
