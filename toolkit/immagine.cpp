/*
 * Captures a rectangle into a byte array that the caller owns. It is released with array delete,
 * through libera_immagine or, for the menu's bar, by a unique_ptr to an array.
 */
#include "toolkit/immagine.h"

#include <cstdint>
#include <new>

#include "platform/api/graphics.h"

namespace fines {

void* salva_immagine(int left, int top, int right, int bottom) {
  const uint16_t size = imagesize(left, top, right, bottom);
  if (size == 0) return nullptr;
  auto* blocco = new (std::nothrow) uint8_t[size]();
  if (blocco == nullptr) return nullptr;
  getimage(left, top, right, bottom, blocco);
  return blocco;
}

void rimetti_immagine(int x, int y, const void* blocco) {
  if (blocco != nullptr) putimage(x, y, blocco, PUT_COPY);
}

void libera_immagine(void*& blocco) {
  delete[] static_cast<uint8_t*>(blocco);
  blocco = nullptr;
}

}  // namespace fines
