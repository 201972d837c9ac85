// A short tone through the speaker.
#include "graph/graph.h"
#include "platform/api/console.h"

void beep() {
  sound(1000);
  delay(100);
  nosound();
}
