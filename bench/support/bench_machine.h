// What the benchmarks share: a fresh headless machine and the animation's scene.
#pragma once

#include <cstdint>
#include <memory>

#include "app/animazione.h"
#include "platform/host.h"

// The animation's viewport on the screen, as the program sets it.
constexpr int kViewLeft = kVistaSinistra, kViewTop = kVistaAlto, kViewRight = kVistaDestra,
              kViewBottom = kVistaBasso;

// A fresh headless machine with graphics started and the pointer shown, at the
// given speed (0: drawing costs no emulated time). Graphics start-up points
// the standard output at the emulated screen; unless console is true it is
// given back to the report at once.
void start_bench_machine(double speed = 0, bool console = false);
// The same on a host of the benchmark's choosing.
void start_bench_machine_on(std::unique_ptr<platform::Host> host, double speed = 0,
                            bool console = false);

// The viewport, fill and drawing colour as a run sets them.
void animation_viewport();

// n fronts centred in the viewport whose radii have wrapped to just below 32767,
// so that none of them touches it.
void wrapped_fronts(int16_t n);

// The four values of a run.
struct RunValues {
  float velox_s, accel_s, tempo, velox_o;
};

// The wave table of a run with these values, its source starting at start_x,
// when its front n is emitted (and, with interval_after_last, after that
// front's interval of frames too), computed as the run computes it.
void emitted_fronts(const RunValues& values, int16_t start_x, int16_t n, bool interval_after_last);

// The wave table after n emissions of a still run with the propagation speed 2
// and the interval 0.3 (four frames, 8 pixels a front), each followed by its
// interval of frames, computed as the run computes it.
void still_run_fronts(int16_t n);
