// The recorder's rules on the table of cases the page's recorder is also run
// on (tests/support/gif_cases.h): the bytes, and what a decoder finds in them.
#include "platform/hosts/shared/gif_recorder.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/gif_cases.h"
#include "tests/support/test_files.h"

namespace {

using gif_cases::Call;
using gif_cases::Case;
using platform::kScreenHeight;
using platform::kScreenWidth;

void play(const Case& c, platform::GifRecorder& recorder, platform::ByteSink* sink,
          const std::string& path) {
  std::string error;
  for (const Call& call : c.calls) {
    switch (call.kind) {
      case Call::Kind::start:
        if (sink != nullptr) {
          recorder.start(*sink, "case", call.picture.data(), call.palette, call.at_ns);
        } else {
          ASSERT_TRUE(recorder.start(path, call.picture.data(), call.palette, call.at_ns, error))
              << error;
        }
        break;
      case Call::Kind::frame:
        recorder.add_frame(call.picture.data(), call.palette, call.at_ns);
        break;
      case Call::Kind::stop:
        ASSERT_TRUE(recorder.stop(call.at_ns, error)) << error;
        break;
    }
  }
}

std::vector<uint8_t> record(const Case& c) {
  platform::MemorySink sink;
  platform::GifRecorder recorder;
  play(c, recorder, &sink, "");
  return sink.bytes;
}

struct Reader {
  const std::vector<uint8_t>* bytes;
  size_t at = 0;
};

int read_from(GifFileType* gif, GifByteType* into, int size) {
  auto* r = static_cast<Reader*>(gif->UserData);
  const size_t n = std::min(static_cast<size_t>(size), r->bytes->size() - r->at);
  std::memcpy(into, r->bytes->data() + r->at, n);
  r->at += n;
  return static_cast<int>(n);
}

// What giflib finds: the frames, and the screen after the last as RGB.
struct Decoded {
  std::vector<gif_cases::Written> frames;
  std::vector<platform::Rgb8> screen;
};

Decoded decode(const std::vector<uint8_t>& bytes) {
  Decoded out;
  Reader reader{&bytes};
  int error = 0;
  GifFileType* gif = DGifOpen(&reader, read_from, &error);
  if (gif == nullptr) return out;
  if (DGifSlurp(gif) == GIF_OK) {
    out.screen.assign(static_cast<size_t>(kScreenWidth) * kScreenHeight, {0, 0, 0});
    for (int i = 0; i < gif->ImageCount; ++i) {
      const SavedImage& image = gif->SavedImages[i];
      const GifImageDesc& d = image.ImageDesc;
      GraphicsControlBlock control{};
      DGifSavedExtensionToGCB(gif, i, &control);
      out.frames.push_back({static_cast<uint16_t>(d.Left), static_cast<uint16_t>(d.Top),
                            static_cast<uint16_t>(d.Width), static_cast<uint16_t>(d.Height),
                            static_cast<uint16_t>(control.DelayTime), d.ColorMap != nullptr});
      const ColorMapObject* map = d.ColorMap != nullptr ? d.ColorMap : gif->SColorMap;
      for (int y = 0; y < d.Height; ++y) {
        for (int x = 0; x < d.Width; ++x) {
          const GifColorType c = map->Colors[image.RasterBits[y * d.Width + x]];
          out.screen[static_cast<size_t>(d.Top + y) * kScreenWidth +
                     static_cast<size_t>(d.Left + x)] = {c.Red, c.Green, c.Blue};
        }
      }
    }
  }
  DGifCloseFile(gif, &error);
  return out;
}

TEST(GifRecorder, EveryCaseGivesItsBytesAndFrames) {
  for (const Case& c : gif_cases::cases()) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> bytes = record(c);
    EXPECT_EQ(bytes.size(), c.size);
    EXPECT_EQ(gif_cases::crc32(bytes), c.crc);

    const Decoded d = decode(bytes);
    ASSERT_FALSE(d.frames.empty());
    uint64_t total = 0;
    for (size_t i = 0; i < d.frames.size(); ++i) {
      total += d.frames[i].delay_cs;
      if (i + 1 < d.frames.size()) {
        EXPECT_GE(d.frames[i].delay_cs, 2) << "frame " << i;
      }
    }
    EXPECT_EQ(total, c.total_cs);
    for (size_t i = 0; i < c.frames.size() && i < d.frames.size(); ++i) {
      const gif_cases::Written& w = c.frames[i];
      const gif_cases::Written& got = d.frames[i];
      EXPECT_TRUE(w.left == got.left && w.top == got.top && w.width == got.width &&
                  w.height == got.height && w.delay_cs == got.delay_cs &&
                  w.local_colours == got.local_colours)
          << "frame " << i << ": " << got.left << "," << got.top << " " << got.width << "x"
          << got.height << " for " << got.delay_cs << " cs" << (got.local_colours ? ", local" : "");
    }
    if (!c.frames.empty()) {
      EXPECT_EQ(d.frames.size(), c.frames.size());
    }

    // The screen the file ends on is the last picture given.
    const Call* last = nullptr;
    for (const Call& call : c.calls) {
      if (call.kind != Call::Kind::stop) last = &call;
    }
    ASSERT_NE(last, nullptr);
    size_t wrong = 0;
    for (size_t i = 0; i < d.screen.size(); ++i) {
      if (d.screen[i] != last->palette[last->picture[i]]) ++wrong;
    }
    EXPECT_EQ(wrong, 0u) << "pixels that differ from the last picture";
  }
}

// A file holds the bytes a sink is given.
TEST(GifRecorder, AFileHoldsTheSameBytes) {
  const std::vector<Case> cases = gif_cases::cases();
  const Case& c = cases.at(2);
  const std::string path = testing::TempDir() + "gif_recorder_case.gif";
  platform::GifRecorder recorder;
  play(c, recorder, nullptr, path);
  const std::string written = read_bytes(path);
  EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.end()), record(c));
}

}  // namespace
