#include "app/programma.h"
#include "platform/machine.h"

int main() {
  return platform::boot(programma);
}
