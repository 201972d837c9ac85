// Whole buffers loaded from and saved to named files, in binary. A save writes
// the named file as opening it for writing would, and replaces an ordinary file
// of the caller's only once every byte is on disk, so a failed write never
// loses its old contents.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "graph/graph.h"
#include "platform/device/file_replace.h"

namespace {

size_t byte_count(int length) {
  return length > 0 ? static_cast<size_t>(length) : 0;
}

// Every byte, or false.
bool write_all(int fd, const char* bytes, size_t count) {
  while (count > 0) {
    const ssize_t n = write(fd, bytes, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    count -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

int load_file(const char* FileName, void* Buffer, int LungBuffer) {
  FILE* file = std::fopen(FileName, "rb");
  if (file == nullptr) {
    std::fprintf(stderr, "Cannot open input file %s.\n", FileName);
    return 1;
  }
  // Byte by byte, so that past the end of a short file the buffer stays as it was:
  // a short read is no error.
  [[maybe_unused]] const size_t read = std::fread(Buffer, 1, byte_count(LungBuffer), file);
  std::fclose(file);
  return 0;
}

int save_file(const char* FileName, const void* Buffer, int LungBuffer) {
  platform::FileReplacement file;
  std::string reason;
  if (!file.open(FileName, reason)) {
    std::fprintf(stderr, "Cannot open output file.\n");
    return 1;
  }
  const bool written =
      write_all(file.descriptor(), static_cast<const char*>(Buffer), byte_count(LungBuffer));
  if (!written || !file.commit(reason)) {
    file.abandon();
    std::fprintf(stderr, "Cannot write output file.\n");
    return 1;
  }
  return 0;
}
