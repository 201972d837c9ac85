// The length of a text in bytes.
#include <cstring>

#include "graph/graph.h"

int lung_string(const char* string) {
  return static_cast<int>(std::strlen(string));
}
