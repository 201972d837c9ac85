#include "app/fatti.h"
#include "app/parole.h"
#include "app/programma.h"
#include "app/riga_di_comando.h"
#include "platform/machine/boot.h"

int main(int argc, char** argv) {
#ifdef __EMSCRIPTEN__
  // The page starts the program with no arguments: it has no command line.
  static_cast<void>(argc);
  static_cast<void>(argv);
#else
  const int status = riga_di_comando(argc, argv);
  if (status >= 0) return status;
#endif
  return platform::boot(programma, parole, fatti);
}
