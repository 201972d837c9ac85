/*
 * Each point is computed afresh from a button's rectangle, in whole pixels: integer division makes
 * edges 10 and 21 give 15.
 */
#include "tests/support/buttons.h"

#include "app/bottoni.h"

namespace buttons {

ScreenPoint middle_of(const opzione& button) {
  return {(button.ominx + button.omaxx) / 2, (button.ominy + button.omaxy) / 2};
}

ScreenPoint nuova_onda() {
  return middle_of(op_new);
}

ScreenPoint disegna_onda() {
  return middle_of(op_draw);
}

ScreenPoint cambia_valori() {
  return middle_of(op_change);
}

std::string move_to(ScreenPoint p) {
  return "move " + std::to_string(p.x) + " " + std::to_string(p.y);
}

}  // namespace buttons
