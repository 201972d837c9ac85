#include "app/bottoni.h"

// Defined together so that they are built in this order; a far corner of 0
// sizes each button from its label.
opzione op_new(20, 40, 0, 0, "NUOVA ONDA");
opzione op_draw(20, 80, 0, 0, "DISEGNA ONDA");
opzione op_change(470, 40, 0, 0, "CAMBIA VALORI");
