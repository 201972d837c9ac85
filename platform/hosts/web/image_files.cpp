// The browser build has no PNG or GIF library: the page takes its screenshots
// from the canvas, and input scripts, the only other writers, do not run there.
// These stand in for the writers and say so.
#include <string>

#include "platform/hosts/shared/gif_recorder.h"
#include "platform/hosts/shared/png_writer.h"

namespace platform {
namespace {

constexpr const char* kNoFiles = "image files are not written in the browser";

}  // namespace

bool write_png(const std::string&, const uint8_t*, int, int, const std::array<Rgb8, kColours>&,
               std::string& error) {
  error = kNoFiles;
  return false;
}

bool write_screen_png(const std::string&, const Screen&, std::string& error) {
  error = kNoFiles;
  return false;
}

GifRecorder::~GifRecorder() = default;

bool GifRecorder::start(const std::string&, const uint8_t*, const std::array<Rgb8, kColours>&,
                        uint64_t, std::string& error) {
  error = kNoFiles;
  return false;
}

void GifRecorder::add_frame(const uint8_t*, const std::array<Rgb8, kColours>&, uint64_t) {}

bool GifRecorder::stop(uint64_t, std::string& error) {
  error = kNoFiles;
  return false;
}

}  // namespace platform
