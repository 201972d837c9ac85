// The three action buttons of the main screen, built before the program starts
// and kept for its whole run.
#pragma once

#include "toolkit/fines.h"

extern opzione op_new;     // "NUOVA ONDA": all four values
extern opzione op_draw;    // "DISEGNA ONDA": the animation
extern opzione op_change;  // "CAMBIA VALORI": the values one by one
