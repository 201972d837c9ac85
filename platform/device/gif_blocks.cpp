#include "platform/device/gif_blocks.h"

#include <cstring>

namespace platform {
namespace {

constexpr size_t kHeaderBytes = 6;
constexpr size_t kScreenDescriptorBytes = 7;
constexpr size_t kImageDescriptorBytes = 9;  // after the separator
constexpr uint8_t kExtension = 0x21, kImage = 0x2C;

size_t colour_table_bytes(uint8_t packed) {
  return (packed & 0x80u) != 0 ? size_t{3} << ((packed & 0x07u) + 1) : 0;
}

// The offset after the sub-blocks starting at at, their empty one included; 0
// when they run past the end.
size_t after_sub_blocks(const uint8_t* data, size_t size, size_t at) {
  while (at < size) {
    const size_t length = data[at];
    ++at;
    if (length == 0) return at;
    if (length > size - at) return 0;
    at += length;
  }
  return 0;
}

}  // namespace

size_t whole_gif_images(const uint8_t* data, size_t size) {
  if (size < kHeaderBytes + kScreenDescriptorBytes) return 0;
  if (std::memcmp(data, "GIF89a", kHeaderBytes) != 0 &&
      std::memcmp(data, "GIF87a", kHeaderBytes) != 0) {
    return 0;
  }
  size_t at = kHeaderBytes + kScreenDescriptorBytes;
  const size_t global = colour_table_bytes(data[kHeaderBytes + 4]);
  if (global > size - at) return 0;
  at += global;
  size_t whole = 0;
  while (at < size) {
    const uint8_t kind = data[at++];
    if (kind == kExtension) {
      if (at >= size) break;
      at = after_sub_blocks(data, size, at + 1);  // after the label
    } else if (kind == kImage) {
      if (kImageDescriptorBytes > size - at) break;
      const size_t local = colour_table_bytes(data[at + kImageDescriptorBytes - 1]);
      at += kImageDescriptorBytes;
      if (local >= size - at) break;  // the LZW code size follows the table
      at = after_sub_blocks(data, size, at + local + 1);
      if (at != 0) whole = at;
    } else {
      break;  // the trailer, or bytes that are no block
    }
    if (at == 0) break;
  }
  return whole;
}

}  // namespace platform
