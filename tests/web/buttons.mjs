// Where the browser tests press the main screen's three buttons: the middle of
// each, in screen pixels. The same points as tests/support/buttons.h takes from
// the program's own rectangles (app/bottoni.cpp); buttons_module_test fails
// when these numbers and the program's disagree.
export const NUOVA_ONDA = [67, 50];
export const DISEGNA_ONDA = [75, 90];
export const CAMBIA_VALORI = [529, 50];
