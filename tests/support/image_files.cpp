/*
 * Decodes PNG and GIF files into plain RGB bytes and a few facts about their layout. The PNG goes
 * through libpng's simplified reader, with a second look at the raw header. The GIF is read whole,
 * then its frames are laid in order on one canvas that lasts through the loop. A file that cannot
 * be opened gives a result with complete still false.
 */
#include "tests/support/image_files.h"

#include <gif_lib.h>
#include <png.h>

#include <fstream>

namespace test_images {

Png read_png(const std::string& path) {
  Png out;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.palette_size = static_cast<int>(image.colormap_entries);
  // Must be set before the size is taken, since PNG_IMAGE_SIZE works from the format: three bytes
  // a pixel here.
  image.format = PNG_FORMAT_RGB;
  out.rgb.resize(PNG_IMAGE_SIZE(image));
  out.complete = png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) != 0;
  // The bit depth and colour type, straight from the IHDR chunk that follows
  // the 8-byte signature, its length and its name.
  std::ifstream in(path, std::ios::binary);
  // 8 bytes of signature, 4 of length, 4 of name, then width and height, 4 each, put the bit depth
  // at 24 and the colour type at 25.
  char header[26] = {};
  if (in.read(header, sizeof header)) {
    out.bit_depth = static_cast<unsigned char>(header[24]);
    out.colour_type = static_cast<unsigned char>(header[25]);
  }
  return out;
}

namespace {

// Lays one frame over the canvas; the parts outside the screen, and indices
// outside the colour table, are left out.
void lay_over(const GifFileType& gif, const SavedImage& frame, int transparent, Rgb& canvas) {
  // A frame's own colour table takes precedence over the file's.
  const ColorMapObject* map = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : gif.SColorMap;
  const GifImageDesc& d = frame.ImageDesc;
  if (map == nullptr || frame.RasterBits == nullptr) return;
  for (int y = 0; y < d.Height; ++y) {
    const int row = d.Top + y;
    if (row < 0 || row >= gif.SHeight) continue;
    for (int x = 0; x < d.Width; ++x) {
      const int column = d.Left + x;
      if (column < 0 || column >= gif.SWidth) continue;
      const int index = frame.RasterBits[static_cast<size_t>(y) * static_cast<size_t>(d.Width) +
                                         static_cast<size_t>(x)];
      if (index == transparent || index >= map->ColorCount) continue;
      const GifColorType c = map->Colors[index];
      const size_t at = (static_cast<size_t>(row) * static_cast<size_t>(gif.SWidth) +
                         static_cast<size_t>(column)) *
                        3;
      canvas[at] = c.Red, canvas[at + 1] = c.Green, canvas[at + 2] = c.Blue;
    }
  }
}

}  // namespace

Gif read_gif(const std::string& path, const EachFrame& each_frame) {
  Gif out;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (gif == nullptr) return out;
  if (DGifSlurp(gif) == GIF_OK) {
    out.complete = true;
    out.width = gif->SWidth;
    out.height = gif->SHeight;
    out.frames = gif->ImageCount;
    // Starts black and is not cleared between frames, so a partial frame keeps what lies around
    // it.
    Rgb canvas(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 3, 0);
    for (int i = 0; i < gif->ImageCount; ++i) {
      GraphicsControlBlock control{};
      // Set beforehand for frames without a control block; a zeroed field would make index 0
      // transparent.
      control.TransparentColor = NO_TRANSPARENT_COLOR;
      DGifSavedExtensionToGCB(gif, i, &control);
      const GifImageDesc& d = gif->SavedImages[i].ImageDesc;
      out.layout.push_back(
          {d.Left, d.Top, d.Width, d.Height, control.DelayTime, d.ColorMap != nullptr});
      lay_over(*gif, gif->SavedImages[i], control.TransparentColor, canvas);
      // The same canvas is reused for the next frame, so a callback that wants to keep a picture
      // must copy it.
      if (each_frame) each_frame(canvas, control.DelayTime);
    }
  }
  DGifCloseFile(gif, &error);
  return out;
}

}  // namespace test_images
