// Screenshots and recordings that a script asks for: what they hold, and that
// two runs of the same script give the same bytes.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/api/console.h"
#include "platform/api/graphics.h"
#include "platform/device/screen.h"
#include "platform/hosts/headless/headless_host.h"
#include "tests/support/image_files.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/test_files.h"

namespace {

using platform::kScreenHeight;
using platform::kScreenWidth;

constexpr size_t kPixels = static_cast<size_t>(kScreenWidth) * kScreenHeight;

using test_images::read_png;
using test_images::Rgb;

// A recording's frames summed up: their delays, and the picture they add up to.
struct Gif {
  int width = 0, height = 0, frames = 0;
  int total_delay_cs = 0;
  int least_delay_cs = 1 << 30;  // of every frame but the last
  int longest_delay_cs = 0;
  Rgb last;  // every frame laid over the ones before
};

Gif read_gif(const std::string& path) {
  Gif out;
  int last_delay_cs = 1 << 30;
  const test_images::Gif gif = test_images::read_gif(path, [&](const Rgb& canvas, int delay_cs) {
    out.least_delay_cs = std::min(out.least_delay_cs, last_delay_cs);
    last_delay_cs = delay_cs;
    out.total_delay_cs += delay_cs;
    out.longest_delay_cs = std::max(out.longest_delay_cs, delay_cs);
    out.last = canvas;
  });
  out.width = gif.width;
  out.height = gif.height;
  out.frames = gif.frames;
  return out;
}

Rgb screen_rgb() {
  const auto palette = platform::screen().palette_rgb8();
  Rgb rgb(kPixels * 3);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const platform::Rgb8 c = palette[platform::screen().pixel(x, y)];
      const size_t at = (static_cast<size_t>(y) * kScreenWidth + static_cast<size_t>(x)) * 3;
      rgb[at] = c.r, rgb[at + 1] = c.g, rgb[at + 2] = c.b;
    }
  }
  return rgb;
}

// Rings that grow, a palette change halfway, then the machine idles until the
// script ends it.
void growing_rings() {
  for (int i = 1; i <= 60; ++i) {
    setcolor(i % 15 + 1);
    circle(320, 240, 3 * i);
    if (i == 30) setrgbpalette(4, 63, 40, 0);
    delay(20);
  }
  for (;;) kbhit();
}

class ScriptFilesTest : public MachineTest {
 protected:
  std::string folder() const { return testing::TempDir(); }
  std::string file(const std::string& name) const { return folder() + "script_files_" + name; }

  // One run of the rings with a recording and two screenshots.
  void run_rings(const std::string& tag) {
    script("shot " + file(tag + "_start.png") + "\nrecord " + file(tag + ".gif") +
           "\nwait 1500\nrecord stop\nshot " + file(tag + "_end.png") + "\nend\n");
    EXPECT_FALSE(run(growing_rings));
  }
};

TEST_F(ScriptFilesTest, ShotAndRecordingShowWhatWasShown) {
  run_rings("one");
  const test_images::Png end = read_png(file("one_end.png"));
  EXPECT_EQ(end.width, kScreenWidth);
  EXPECT_EQ(end.height, kScreenHeight);
  EXPECT_EQ(end.colour_type, PNG_COLOR_TYPE_PALETTE);
  EXPECT_EQ(end.bit_depth, 4);
  EXPECT_EQ(end.palette_size, platform::kColours);
  EXPECT_TRUE(end.rgb == screen_rgb()) << "the last frame shown, in the palette of the moment";

  const Gif gif = read_gif(file("one.gif"));
  EXPECT_EQ(gif.width, kScreenWidth);
  EXPECT_EQ(gif.height, kScreenHeight);
  EXPECT_GT(gif.frames, 20);
  EXPECT_EQ(gif.total_delay_cs, 150) << "the recording lasts as long as the run it shows";
  EXPECT_GE(gif.least_delay_cs, 2) << "no frame so short that viewers would stretch it";
  EXPECT_TRUE(gif.last == end.rgb) << "the frames add up to the picture at the stop";

  // The first shot came at the first poll: the last ring was not drawn yet.
  const test_images::Png start = read_png(file("one_start.png"));
  const size_t last_ring = (240 * static_cast<size_t>(kScreenWidth) + 500) * 3;
  ASSERT_EQ(start.rgb.size(), kPixels * 3);
  EXPECT_EQ(start.rgb[last_ring] + start.rgb[last_ring + 1] + start.rgb[last_ring + 2], 0);
  EXPECT_NE(end.rgb[last_ring] + end.rgb[last_ring + 1] + end.rgb[last_ring + 2], 0);
}

TEST_F(ScriptFilesTest, FramesAtEveryRefreshKeepTheirTiming) {
  script("record " + file("refresh.gif") + "\nwait 1000\nrecord stop\nend\n");
  EXPECT_FALSE(run([] {
    // Each clear costs one refresh, so every refresh shows a new frame.
    for (int colour = 0;; ++colour) {
      setfillstyle(FILL_SOLID, colour % 16);
      bar(24, 124, 616, 456);
      kbhit();
    }
  }));
  const Gif gif = read_gif(file("refresh.gif"));
  EXPECT_EQ(gif.total_delay_cs, 100);
  EXPECT_GE(gif.least_delay_cs, 2);
  EXPECT_GE(gif.frames, 25);
}

// A GIF frame is held for at most 655.35 s; a still screen held longer goes on
// over more frames, with no part so short that viewers would stretch it.
TEST_F(ScriptFilesTest, AHoldLongerThanOneFrameCanCarryDoesNotDrift) {
  for (const uint64_t ms : {701'400u, 655'360u, 1'310'710u}) {
    SCOPED_TRACE(ms);
    script("wait 100\nrecord " + file("still.gif") + "\nwait " + std::to_string(ms) +
           "\nrecord stop\nend\n");
    EXPECT_FALSE(run([] {
      circle(320, 240, 100);
      for (;;) kbhit();
    }));
    const Gif gif = read_gif(file("still.gif"));
    EXPECT_EQ(gif.total_delay_cs, static_cast<int>(ms / 10));
    EXPECT_LE(gif.longest_delay_cs, 65535);
    EXPECT_GE(gif.least_delay_cs, 2);
    EXPECT_TRUE(gif.last == screen_rgb());
    TearDown();
    SetUp();
  }
}

TEST_F(ScriptFilesTest, TwoRunsGiveTheSameBytes) {
  run_rings("first");
  TearDown();
  SetUp();
  run_rings("second");
  for (const char* tail : {".gif", "_end.png"}) {
    SCOPED_TRACE(tail);
    const std::string first = read_bytes(file(std::string("first") + tail));
    EXPECT_FALSE(first.empty());
    EXPECT_TRUE(first == read_bytes(file(std::string("second") + tail)));
  }
}

TEST_F(ScriptFilesTest, AFileThatCannotBeWrittenSwitchesOffWithItsReason) {
  script("wait 10\nshot /nonexistent/folder/a.png\nwait 1000\n");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(run([] {
    for (;;) kbhit();
  }));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "script:2: /nonexistent/folder/a.png: cannot be written (No such file or directory)\n");
}

TEST_F(ScriptFilesTest, ARecordingIsCompletedWhenTheRunEnds) {
  script("record " + file("cut.gif") + "\nwait 200\n");  // no record stop
  EXPECT_FALSE(run(growing_rings));
  closegraph();
  const Gif gif = read_gif(file("cut.gif"));
  EXPECT_GT(gif.frames, 1);
  EXPECT_EQ(gif.total_delay_cs, 20);
}

}  // namespace
