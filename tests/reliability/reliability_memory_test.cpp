// Nothing grows over a lesson: a whole run with 200 exit dialogs declined, 100
// entries and 100 animations needs at its peak exactly the free store of a run
// with one of each, and gives all of it back. Every block of the process is
// counted here; the script itself is parsed before the count starts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "app/programma.h"
#include "app/stato.h"
#include "tests/support/machine_fixture.h"

namespace {

// Bytes in use and the most in use since the last reset. Each block carries
// its size in a header of its own.
struct Usage {
  size_t live = 0;
  size_t peak = 0;
};
Usage usage;

constexpr size_t kHeader = alignof(std::max_align_t);

// Kept out of line, so that no caller sees the malloc and free behind new
// and delete.
[[gnu::noinline]] void* allocate(size_t size) {
  auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
  if (block == nullptr) return nullptr;
  *reinterpret_cast<size_t*>(block) = size;
  usage.live += size;
  if (usage.live > usage.peak) usage.peak = usage.live;
  return block + kHeader;
}

[[gnu::noinline]] void release(void* p) {
  if (p == nullptr) return;
  auto* block = static_cast<unsigned char*>(p) - kHeader;
  usage.live -= *reinterpret_cast<size_t*>(block);
  std::free(block);
}

}  // namespace

void* operator new(size_t size) {
  if (void* p = allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t size) {
  if (void* p = allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  return allocate(size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  return allocate(size);
}
void operator delete(void* p) noexcept {
  release(p);
}
void operator delete[](void* p) noexcept {
  release(p);
}
void operator delete(void* p, size_t) noexcept {
  release(p);
}
void operator delete[](void* p, size_t) noexcept {
  release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  release(p);
}

namespace {

// The folder of this file: the lesson writer lives beside it.
std::string source_folder() {
  const std::string file = __FILE__;
  return file.substr(0, file.rfind('/'));
}

// The script that tests/reliability/lesson.sh writes for these counts.
std::string lesson(int entries, int animations, int declined) {
  const std::string command = "bash '" + source_folder() + "/lesson.sh' " +
                              std::to_string(entries) + " " + std::to_string(animations) + " " +
                              std::to_string(declined);
  std::string text;
  if (FILE* out = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) text.append(buffer, n);
    if (pclose(out) != 0) text.clear();
  }
  return text;
}

struct Figures {
  size_t peak_above_start;  // the most in use during the run, beyond what was in use before
  size_t left_at_end;       // in use after the run, beyond what was in use before
  bool ended_by_itself;     // the exit was confirmed
};

class MemoryTest : public MachineTest {
 protected:
  Figures run_lesson(const std::string& text) {
    velox_s = accel_s = tempo = velox_o = 0;
    no = 0;
    script(text);
    const size_t start = usage.live;
    usage.peak = start;
    const bool ended = run(programma);
    return {usage.peak - start, usage.live - start, ended};
  }
};

TEST_F(MemoryTest, ALongLessonNeedsNoMoreThanAShortOne) {
  const std::string one_of_each = lesson(1, 1, 1);
  const std::string long_lesson = lesson(100, 100, 200);
  ASSERT_FALSE(one_of_each.empty()) << "the lesson writer did not run";
  ASSERT_FALSE(long_lesson.empty()) << "the lesson writer did not run";

  // The first run also makes what the machine keeps for good once made (the
  // console's stream set-up); the runs compared come after it.
  const Figures first = run_lesson(one_of_each);
  EXPECT_TRUE(first.ended_by_itself);
  const Figures shorter = run_lesson(one_of_each);
  const Figures longer = run_lesson(long_lesson);
  EXPECT_TRUE(shorter.ended_by_itself);
  EXPECT_TRUE(longer.ended_by_itself);
  EXPECT_GT(shorter.peak_above_start, 0u) << "the dialog's blocks were not counted";
  EXPECT_EQ(longer.peak_above_start, shorter.peak_above_start);
  EXPECT_EQ(shorter.left_at_end, 0u);
  EXPECT_EQ(longer.left_at_end, 0u);
  std::printf(
      "peak free store of a lesson: %zu bytes for one of each, %zu bytes for the long one\n",
      shorter.peak_above_start, longer.peak_above_start);
}

}  // namespace
