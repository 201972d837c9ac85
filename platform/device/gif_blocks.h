// The block structure of a GIF stream, enough to find where a stream cut short
// (a recording whose writer was killed) can be ended: after the last image
// whose data sub-blocks are all there.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// The bytes of the longest prefix of data that ends just after a whole image
// (the trailer belongs after it); 0 when data is no GIF or holds no whole image.
// An image is whole when its descriptor, its colour table, its LZW code size
// and every data sub-block up to the empty one are there.
size_t whole_gif_images(const uint8_t* data, size_t size);

}  // namespace platform
