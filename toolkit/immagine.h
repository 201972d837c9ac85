// Saved screen images on the free store, shared by the controls that put back
// what they cover.
#pragma once

namespace fines {

// A new block holding the image of the rectangle (viewport coordinates), or
// null when no block can be had: the image is too large for a 16-bit byte count
// (imagesize gives 0) or the free store is exhausted. Nothing is captured then.
void* salva_immagine(int left, int top, int right, int bottom);

// Puts the image back in copy mode with its top-left corner at (x, y); a null
// block puts nothing back.
void rimetti_immagine(int x, int y, const void* blocco);

// Releases the block and empties the pointer, so that no later call can read or
// release it again. An empty pointer releases nothing.
void libera_immagine(void*& blocco);

}  // namespace fines
