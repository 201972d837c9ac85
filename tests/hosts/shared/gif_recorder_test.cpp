// The recorder's rules on the table of cases the page's recorder is also run
// on (tests/support/gif_cases.h): the bytes, and what a decoder finds in them.
#include "platform/hosts/shared/gif_recorder.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/support/gif_cases.h"
#include "tests/support/image_files.h"
#include "tests/support/test_files.h"

namespace {

using gif_cases::Call;
using gif_cases::Case;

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

// What a decoder finds: the frames, and the screen after the last as RGB.
struct Decoded {
  std::vector<test_images::GifFrame> frames;
  test_images::Rgb screen;
};

Decoded decode(const std::vector<uint8_t>& bytes) {
  const std::string path = testing::TempDir() + "gif_recorder_decoded.gif";
  write_text(path, std::string(bytes.begin(), bytes.end()));
  Decoded out;
  out.frames = test_images::read_gif(path, [&](const test_images::Rgb& canvas, int) {
                 out.screen = canvas;
               }).layout;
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
      total += static_cast<uint64_t>(d.frames[i].delay_cs);
      if (i + 1 < d.frames.size()) {
        EXPECT_GE(d.frames[i].delay_cs, 2) << "frame " << i;
      }
    }
    EXPECT_EQ(total, c.total_cs);
    for (size_t i = 0; i < c.frames.size() && i < d.frames.size(); ++i) {
      const gif_cases::Written& w = c.frames[i];
      const test_images::GifFrame& got = d.frames[i];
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
    ASSERT_EQ(d.screen.size(), last->picture.size() * 3);
    size_t wrong = 0;
    for (size_t i = 0; i < last->picture.size(); ++i) {
      const platform::Rgb8 want = last->palette[last->picture[i]];
      if (d.screen[3 * i] != want.r || d.screen[3 * i + 1] != want.g ||
          d.screen[3 * i + 2] != want.b) {
        ++wrong;
      }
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

// A sink that takes nothing, as a full disk.
class FullSink final : public platform::ByteSink {
 public:
  bool take(const uint8_t*, size_t, std::string& reason) override {
    reason = "No space left on device";
    return false;
  }
};

// A write that fails is known while the recording runs, not only at its stop,
// so that a window can say so at once.
TEST(GifRecorder, AFailedWriteIsKnownWhileRecording) {
  FullSink sink;
  platform::GifRecorder recorder;
  std::vector<uint8_t> picture(static_cast<size_t>(platform::kScreenWidth) *
                               platform::kScreenHeight);
  std::array<platform::Rgb8, platform::kColours> palette{};
  recorder.start(sink, "full.gif", picture.data(), palette, 0);
  uint32_t noise = 1;
  uint64_t at_ns = 0;
  for (int frame = 0; frame < 20 && !recorder.failing(); ++frame) {
    for (uint8_t& p : picture) {
      noise = noise * 1103515245u + 12345u;
      p = static_cast<uint8_t>((noise >> 16) & 15u);
    }
    recorder.add_frame(picture.data(), palette, at_ns += 100'000'000);
  }
  EXPECT_TRUE(recorder.failing()) << "still recording as if nothing had happened";
  EXPECT_TRUE(recorder.recording());
  std::string error;
  EXPECT_FALSE(recorder.stop(at_ns, error));
  EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
  EXPECT_FALSE(recorder.failing());
}

}  // namespace
