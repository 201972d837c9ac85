// The rectangle limits shared by the window, the pop-up panel and the push
// button.
#pragma once

#include <cstdint>

#include "graph/parola.h"

namespace fines {

// A negative left or top becomes 0; a right edge above 640 becomes 639 and a
// bottom edge above 480 becomes 479 (640 and 480 themselves stay).
constexpr void limita_rettangolo(int& x, int& y, int& x1, int& y1) {
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  if (x1 > 640) x1 = 639;
  if (y1 > 480) y1 = 479;
}

}  // namespace fines
