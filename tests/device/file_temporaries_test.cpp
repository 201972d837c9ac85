// What the writer leaves when it is killed, and what the next write beside it
// makes of that: a GIF ended after its last whole image, anything else removed.
#include "platform/device/file_temporaries.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/device/file_replace.h"
#include "platform/device/gif_blocks.h"
#include "platform/hosts/shared/byte_sink.h"
#include "platform/hosts/shared/gif_encoder.h"
#include "platform/hosts/shared/gif_recorder.h"
#include "tests/support/image_files.h"
#include "tests/support/test_files.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint16_t kWidth = 64, kHeight = 48;

// A GIF of the first count of three frames of noise, as the program's encoder
// writes it; the second brings its own colours. Encoding is the same frame by
// frame, so each is a prefix of the next, up to its trailer.
Bytes gif_of(size_t count) {
  std::array<platform::Rgb8, 16> colours{};
  for (size_t i = 0; i < colours.size(); ++i) {
    colours[i] = {static_cast<uint8_t>(i * 16), static_cast<uint8_t>(255 - i * 9), 7};
  }
  const platform::GifColours table{colours.data(), colours.size()};
  platform::MemorySink sink;
  platform::GifEncoder encoder(sink);
  encoder.header(kWidth, kHeight, table);
  encoder.loop_forever();
  std::mt19937 random(30);
  for (size_t i = 0; i < count; ++i) {
    Bytes pixels(size_t{kWidth} * kHeight);
    for (uint8_t& p : pixels) p = static_cast<uint8_t>(random() % 16);
    platform::GifFrame frame;
    frame.width = kWidth;
    frame.height = kHeight;
    frame.delay_cs = 10;
    frame.local = i == 1 ? &table : nullptr;
    encoder.frame(frame, pixels.data(), kWidth);
  }
  encoder.finish();
  return sink.bytes;
}

// Cut anywhere, a GIF keeps exactly the images that are whole before the cut.
TEST(GifBlocks, EveryCutKeepsTheImagesWholeBeforeIt) {
  const Bytes whole = gif_of(3);
  std::vector<size_t> ends;  // where each image's data ends
  for (size_t count = 1; count <= 3; ++count) ends.push_back(gif_of(count).size() - 1);
  for (size_t cut = 0; cut <= whole.size(); ++cut) {
    size_t expected = 0;
    for (const size_t end : ends) {
      if (end <= cut) expected = end;
    }
    ASSERT_EQ(platform::whole_gif_images(whole.data(), cut), expected) << "cut at " << cut;
  }
  const Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  EXPECT_EQ(platform::whole_gif_images(png.data(), png.size()), 0u);
}

TEST(FileTemporaries, NamesAreRecognised) {
  struct Case {
    const char* entry;
    bool temporary;
    const char* name;
    long pid;
  };
  const Case cases[] = {
      {".lezione.gif.4242-0", true, "lezione.gif", 4242},
      {".a-b.c.script.7-12", true, "a-b.c.script", 7},
      {".x.1-0", true, "x", 1},
      {"..1-0", false, "", 0},
      {"lezione.gif.4242-0", false, "", 0},
      {".lezione.gif.42a-0", false, "", 0},
      {".lezione.gif.4242-", false, "", 0},
      {".lezione.gif.4242", false, "", 0},
      {".lezione.gif.12345678901-0", false, "", 0},
      {".nascosto", false, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    std::string name;
    long pid = 0;
    EXPECT_EQ(platform::temporary_parts(c.entry, name, pid), c.temporary);
    if (c.temporary) {
      EXPECT_EQ(name, c.name);
      EXPECT_EQ(pid, c.pid);
    }
  }
}

// A process that has ended and been reaped.
pid_t ended_process() {
  const pid_t pid = fork();
  if (pid == 0) _exit(0);
  waitpid(pid, nullptr, 0);
  return pid;
}

void write_bytes(const std::string& path, const Bytes& bytes) {
  write_text(path, std::string(bytes.begin(), bytes.end()));
}

std::vector<std::string> entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The next write beside the temporaries of killed writers finishes them; the
// temporaries of writers still at work, or of other users, stay.
TEST(FileTemporaries, TheNextWriteBesideThemFinishesTheStaleOnes) {
  const std::string folder = fresh_folder("stale");
  const std::string dead = std::to_string(ended_process());
  const Bytes two = gif_of(2), three = gif_of(3);
  const Bytes cut_in_third(three.begin(),
                           three.begin() + static_cast<long>((two.size() + three.size()) / 2));
  const Bytes cut_in_first(three.begin(), three.begin() + 200);

  write_bytes(folder + "/.lezione.gif." + dead + "-0", cut_in_third);
  write_bytes(folder + "/.doppio.gif." + dead + "-0", cut_in_third);
  write_text(folder + "/doppio-recuperata.gif", "già qui");
  write_bytes(folder + "/.rotto.gif." + dead + "-1", cut_in_first);
  write_text(folder + "/.foto.png." + dead + "-0", "\x89PNG\r\n\x1a\n and half a picture");
  write_text(folder + "/.nascosto", "not a temporary");

  // Still at work: a writer that runs, and one that holds its lock.
  const pid_t running = fork();
  if (running == 0) {
    pause();
    _exit(0);
  }
  write_bytes(folder + "/.viva.gif." + std::to_string(running) + "-0", cut_in_third);
  const std::string held = folder + "/.tenuta.gif." + dead + "-2";
  write_bytes(held, cut_in_third);
  const int lock = open(held.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
  const bool root = geteuid() == 0;
  const std::string others = folder + "/.altrui.gif." + dead + "-3";
  if (root) {
    write_bytes(others, cut_in_third);
    ASSERT_EQ(chown(others.c_str(), 65534, 65534), 0);
  }

  testing::internal::CaptureStderr();
  platform::FileReplacement file;
  std::string reason;
  ASSERT_TRUE(file.open(folder + "/nuova.png", reason)) << reason;
  ASSERT_TRUE(file.commit(reason)) << reason;
  const std::string said = testing::internal::GetCapturedStderr();
  kill(running, SIGKILL);
  waitpid(running, nullptr, 0);
  close(lock);

  std::vector<std::string> expected = {".nascosto",
                                       ".tenuta.gif." + dead + "-2",
                                       ".viva.gif." + std::to_string(running) + "-0",
                                       "doppio-recuperata-2.gif",
                                       "doppio-recuperata.gif",
                                       "lezione-recuperata.gif",
                                       "nuova.png"};
  if (root) expected.push_back(".altrui.gif." + dead + "-3");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(entries(folder), expected);

  for (const char* recovered : {"lezione-recuperata.gif", "doppio-recuperata-2.gif"}) {
    SCOPED_TRACE(recovered);
    const std::string path = folder + "/" + recovered;
    EXPECT_EQ(read_bytes(path), std::string(two.begin(), two.end()))
        << "the two whole frames, then the trailer";
    const test_images::Gif gif = test_images::read_gif(path);
    EXPECT_TRUE(gif.complete);
    EXPECT_EQ(gif.frames, 2);
    EXPECT_NE(said.find(path + ": recovered from a recording that was cut short\n"),
              std::string::npos)
        << said;
  }
  EXPECT_EQ(read_bytes(folder + "/doppio-recuperata.gif"), "già qui");
  std::filesystem::remove_all(folder);
}

// A recording killed mid-frame, as SIGKILL leaves it, is a playable GIF after
// the next write beside it.
TEST(FileTemporaries, ARecordingKilledMidFrameIsRecovered) {
  const std::string folder = fresh_folder("killed");
  const pid_t recorder = fork();
  if (recorder == 0) {
    std::array<platform::Rgb8, platform::kColours> palette{};
    for (size_t i = 0; i < palette.size(); ++i) palette[i] = {static_cast<uint8_t>(i * 16), 0, 0};
    std::mt19937 random(5);
    Bytes screen(size_t{platform::kScreenWidth} * platform::kScreenHeight);
    platform::GifRecorder gif;
    std::string error;
    uint64_t at = 0;
    for (int frame = 0; frame < 6; ++frame, at += 100'000'000) {
      for (uint8_t& p : screen) p = static_cast<uint8_t>(random() % 16);
      if (frame == 0 && !gif.start(folder + "/lezione.gif", screen.data(), palette, at, error)) {
        _exit(1);
      }
      if (frame > 0) gif.add_frame(screen.data(), palette, at);
    }
    raise(SIGKILL);
  }
  int status = 0;
  waitpid(recorder, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  ASSERT_EQ(entries(folder).size(), 1u);
  EXPECT_EQ(entries(folder).front().rfind(".lezione.gif.", 0), 0u);

  testing::internal::CaptureStderr();
  platform::FileReplacement file;
  std::string reason;
  ASSERT_TRUE(file.open(folder + "/altra.png", reason)) << reason;
  ASSERT_TRUE(file.commit(reason)) << reason;
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(entries(folder), (std::vector<std::string>{"altra.png", "lezione-recuperata.gif"}));
  const test_images::Gif gif = test_images::read_gif(folder + "/lezione-recuperata.gif");
  EXPECT_TRUE(gif.complete);
  EXPECT_GE(gif.frames, 1);
  EXPECT_LT(gif.frames, 6) << "the frames held in memory at the kill are not there";
  EXPECT_EQ(said,
            folder + "/lezione-recuperata.gif: recovered from a recording that was cut short\n");
  std::filesystem::remove_all(folder);
}

}  // namespace
