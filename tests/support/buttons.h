// Where the tests press the main screen's three buttons: the middle of each,
// taken from the program's own rectangles (app/bottoni.cpp), so that a button
// that moves takes the tests' clicks with it. tests/web/buttons.mjs holds the
// same points for the browser tests; buttons_module_test checks that they agree.
#pragma once

#include <string>

#include "toolkit/opzione.h"

namespace buttons {

struct ScreenPoint {
  int x, y;
};

ScreenPoint middle_of(const opzione& button);

ScreenPoint nuova_onda();     // all four values
ScreenPoint disegna_onda();   // the animation
ScreenPoint cambia_valori();  // the values one by one

// A script's line that puts the pointer there: "move X Y".
std::string move_to(ScreenPoint p);

}  // namespace buttons
