#include "app/fatti.h"

#include "app/animazione.h"
#include "app/bottoni.h"

// One clear of the drawing panel's viewport takes one refresh at speed 1.
const platform::ProgramFacts fatti{
    kDentroNuova,
    kDentroDisegna,
    uint64_t{kVistaLarga} * uint64_t{kVistaAlta},
};
