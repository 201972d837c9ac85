#include "app/fatti.h"
#include "app/parole.h"
#include "app/programma.h"
#include "app/riga_di_comando.h"
#include "platform/machine/boot.h"

int main(int argc, char** argv) {
  const int status = riga_di_comando(argc, argv);
  if (status >= 0) return status;
  return platform::boot(programma, parole, fatti);
}
