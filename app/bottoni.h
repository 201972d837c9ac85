// The three action buttons of the main screen, built before the program starts
// and kept for its whole run.
#pragma once

#include "platform/host.h"
#include "toolkit/fines.h"

extern opzione op_new;     // "NUOVA ONDA": all four values
extern opzione op_draw;    // "DISEGNA ONDA": the animation
extern opzione op_change;  // "CAMBIA VALORI": the values one by one

// Where a demonstration presses NUOVA ONDA and DISEGNA ONDA: on their labels.
constexpr platform::ScreenPoint kDentroNuova{60, 50};
constexpr platform::ScreenPoint kDentroDisegna{70, 90};
