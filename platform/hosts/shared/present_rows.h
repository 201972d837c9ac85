// The row conversions a present converter chooses from: one screen row of
// colour indices into kScreenWidth × scale 32-bit words, each index through the
// palette's words and spread over scale words, the indices copied into kept on
// the way (the converter's copy of what it showed): one store a step, cheaper
// than comparing first. The portable one runs anywhere;
// the others use the processor's byte shuffles, sixteen table entries wide, and
// give the same words. Every one stores the steps of one index at either end of
// a row (the background above, below and beside a drawing) as that index's word,
// without looking each pixel up; a check at every step would cost the busy
// rows between more than it saves.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::rows {

// The palette's words in every shape a conversion reads them.
struct Tables {
  uint32_t words[16];
  // Byte k of every word, by index: what a byte shuffle looks up.
  alignas(16) uint8_t planes[4][16];
  // One word eight times, by index: what a stretch of one index is filled with.
  alignas(32) uint32_t runs[16][8];
  // Two adjacent pixels at once: entry (second << 4 | first) holds both words,
  // the first in the low half, as little-endian memory puts it first.
  uint64_t pairs[256];
  // The same pairs keyed by the two index bytes as they lie in memory, read as
  // one 16-bit word: only keys of two indices below 16 are filled and read.
  static constexpr size_t kByteKeys = 15 * 256 + 15 + 1;
  uint64_t pairs_by_bytes[kByteKeys];
  // One pixel's word twice, for scales 2 and 3.
  uint64_t doubles[16];
  // Every word has the same top byte.
  bool uniform_top;
};

void fill_tables(Tables& t, const uint32_t (&words)[16]);

using RowConversion = void (*)(const uint8_t* indices, uint8_t* kept, uint32_t* out,
                               const Tables& t, size_t scale);

void portable(const uint8_t* indices, uint8_t* kept, uint32_t* out, const Tables& t, size_t scale);

// Null where the build or the processor lacks the instructions.
RowConversion ssse3();
RowConversion avx2();
RowConversion simd128();

}  // namespace platform::rows
