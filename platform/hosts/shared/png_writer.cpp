// Indexed PNG files through libpng.
#include "platform/hosts/shared/png_writer.h"

#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/device/file_replace.h"

namespace platform {
namespace {

struct WriteState {
  char message[200] = "";
};

void on_error(png_structp png, png_const_charp message) {
  auto* state = static_cast<WriteState*>(png_get_error_ptr(png));
  std::snprintf(state->message, sizeof state->message, "%s", message);
  png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

// The libpng calls, with nothing here that needs a destructor: libpng reports
// its errors by a long jump back to the setjmp below.
bool encode(std::FILE* file, const std::vector<png_bytep>& rows, int width, int height,
            const png_color* colours, WriteState& state) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, on_error, on_warning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 4,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, colours, kColours);
  png_write_info(png, info);
  png_write_image(png, const_cast<png_bytepp>(rows.data()));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool write_png(const std::string& path, const uint8_t* pixels, int width, int height,
               const std::array<Rgb8, kColours>& palette, std::string& error) {
  if (width <= 0 || height <= 0) {
    error = path + ": no picture to write";
    return false;
  }
  // Two 4-bit indices a byte, the left pixel in the high half.
  const size_t stride = (static_cast<size_t>(width) + 1) / 2;
  std::vector<png_byte> packed(stride * static_cast<size_t>(height), 0);
  std::vector<png_bytep> rows(static_cast<size_t>(height));
  for (size_t y = 0; y < rows.size(); ++y) {
    png_byte* out = &packed[y * stride];
    const uint8_t* in = pixels + y * static_cast<size_t>(width);
    for (size_t x = 0; x < static_cast<size_t>(width); ++x) {
      const auto index = static_cast<png_byte>(in[x] & 15u);
      out[x / 2] = static_cast<png_byte>(out[x / 2] | (x % 2 == 0 ? index << 4 : index));
    }
    rows[y] = out;
  }
  png_color colours[kColours];
  for (size_t i = 0; i < palette.size(); ++i)
    colours[i] = {palette[i].r, palette[i].g, palette[i].b};

  FileReplacement target;
  std::string reason;
  if (!target.open(path, reason)) {
    error = path + ": cannot be written (" + reason + ")";
    return false;
  }
  // libpng writes through a stream of its own over a copy of the descriptor.
  const int fd = dup(target.descriptor());
  std::FILE* file = fd >= 0 ? fdopen(fd, "wb") : nullptr;
  if (file == nullptr) {
    if (fd >= 0) close(fd);
    error = path + ": cannot be written";
    return false;
  }
  WriteState state;
  errno = 0;  // a failed write leaves its reason (a full disk, the file size limit)
  const bool encoded = encode(file, rows, width, height, colours, state);
  const bool closed = std::fclose(file) == 0;
  if (!encoded || !closed) {
    const int why = errno;
    error = path + ": cannot be written" +
            (why != 0           ? std::string(" (") + std::strerror(why) + ")"
             : state.message[0] ? std::string(" (") + state.message + ")"
                                : "");
    return false;  // an unfinished replacement is removed
  }
  if (!target.commit(reason)) {
    error = path + ": cannot be written (" + reason + ")";
    return false;
  }
  return true;
}

bool write_screen_png(const std::string& path, const Screen& screen, std::string& error) {
  std::vector<uint8_t> pixels(static_cast<size_t>(kScreenWidth) * kScreenHeight);
  for (int y = 0; y < kScreenHeight; ++y) {
    const uint8_t* row = screen.row(y);
    std::copy(row, row + kScreenWidth,
              pixels.begin() + static_cast<std::ptrdiff_t>(y) * kScreenWidth);
  }
  return write_png(path, pixels.data(), kScreenWidth, kScreenHeight, screen.palette_rgb8(), error);
}

}  // namespace platform
