#include "app/parole.h"

const platform::ProgramWords parole{
    "SORGENTI E FRONTI",           // title
    "sorgenti-e-fronti",           // file_stem
    "(pausa)",                     // paused
    "velocità",                    // speed
    "velocità massima",            // fastest
    "registrazione",               // recording: "(registrazione 0:05)"
    "registrazione non riuscita",  // recording_failed: "(registrazione non riuscita: …)"
    "(ascolta)",                   // listening
    "(clic: osservatore)",         // placing
};
