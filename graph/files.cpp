// Whole buffers loaded from and saved to named files, in binary. A save writes
// a temporary file beside the target and renames it over the target only once
// every byte is on disk, so a failed write never loses the old file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "graph/graph.h"

namespace {

size_t byte_count(int length) {
  return length > 0 ? static_cast<size_t>(length) : 0;
}

// A new file beside the target, made with the target's permissions if it has
// any, else with those a plain create gives.
FILE* open_temporary(const std::string& target, std::string& name) {
  struct stat old {};
  const bool exists = stat(target.c_str(), &old) == 0;
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    name = target + ".save-" + std::to_string(getpid()) + "-" + std::to_string(attempt);
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return nullptr;
    }
    if (exists) fchmod(fd, old.st_mode & 07777);
    FILE* file = fdopen(fd, "wb");
    if (file == nullptr) {
      close(fd);
      unlink(name.c_str());
    }
    return file;
  }
  return nullptr;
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
  const std::string target = FileName;
  std::string temporary;
  FILE* file = open_temporary(target, temporary);
  if (file == nullptr) {
    std::fprintf(stderr, "Cannot open output file.\n");
    return 1;
  }
  const size_t count = byte_count(LungBuffer);
  const bool written = std::fwrite(Buffer, 1, count, file) == count;
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed || std::rename(temporary.c_str(), target.c_str()) != 0) {
    std::remove(temporary.c_str());
    std::fprintf(stderr, "Cannot write output file.\n");
    return 1;
  }
  return 0;
}
