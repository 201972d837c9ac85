#include "app/parole.h"
#include "app/programma.h"
#include "platform/machine/boot.h"

int main() {
  return platform::boot(programma, parole);
}
