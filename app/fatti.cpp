#include "app/fatti.h"

#include "app/animazione.h"
#include "app/bottoni.h"

// Observers stand in the drawing panel's viewport; one clear of it takes one
// refresh at speed 1.
const platform::ProgramFacts fatti{
    kDentroNuova,
    kDentroDisegna,
    {kVistaSinistra, kVistaAlto},
    {kVistaDestra, kVistaBasso},
    uint64_t{kVistaLarga} * uint64_t{kVistaAlta},
};
