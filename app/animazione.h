// The animation behind "DISEGNA ONDA": a source resting or moving along the
// axis, emitting a front every interval, every front growing every frame, until
// the right button is held or the wave limit is reached.
#pragma once

#include <cstdint>

// The drawing panel's viewport, where the source and its fronts are drawn:
// screen pixels, edges inclusive.
constexpr int kVistaSinistra = 24, kVistaAlto = 124, kVistaDestra = 616, kVistaBasso = 456;
constexpr int kVistaLarga = kVistaDestra - kVistaSinistra + 1;
constexpr int kVistaAlta = kVistaBasso - kVistaAlto + 1;

// Paints the drawing panel and runs the still variant when velocity and
// acceleration are both 0, the moving one otherwise. Expects the whole screen
// as viewport and the pointer shown, and leaves them so.
void disegna_onda();
void disegna_ferma();
void disegna_movimento();

// The two halves of every frame, for the variants and for measuring them: every
// radius grown by the propagation speed; then the viewport cleared, the source
// plotted and the fronts drawn, newest first.
void cresci_fronti();
void disegna_scena();
