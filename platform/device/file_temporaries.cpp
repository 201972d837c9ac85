#include "platform/device/file_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/device/gif_blocks.h"

namespace platform {
namespace {

constexpr size_t kShownNameBytes = 40;  // of the target's name, in the temporary's
constexpr unsigned kRecoveredNames = 100;
#if defined(__EMSCRIPTEN__)
constexpr bool kWritersCanBeKilled = false;  // the page's files last as long as the page
#else
constexpr bool kWritersCanBeKilled = true;
#endif

bool all_digits(const std::string& text, size_t from, size_t to) {
  if (from >= to) return false;
  for (size_t i = from; i < to; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

// The process pid has ended (a process of another user's still runs).
bool ended(long pid) {
  if (pid <= 0 || pid > INT32_MAX || pid == static_cast<long>(getpid())) return false;
  return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// The bytes of the longest playable prefix of the GIF open on fd, 0 if none.
size_t playable_bytes(int fd, size_t size) {
  if (size == 0) return 0;
  void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  if (mapped == MAP_FAILED) return 0;
  const size_t whole = whole_gif_images(static_cast<const uint8_t*>(mapped), size);
  munmap(mapped, size);
  return whole;
}

std::string recovered_name(const std::string& folder, std::string name, unsigned attempt) {
  const std::string gif = ".gif";
  if (name.size() > gif.size() && name.compare(name.size() - gif.size(), gif.size(), gif) == 0) {
    name.resize(name.size() - gif.size());
  }
  const std::string suffix = attempt == 0 ? "" : "-" + std::to_string(attempt + 1);
  return folder + "/" + name + "-recuperata" + suffix + ".gif";
}

// Moves the temporary to a recovered name that no file holds yet.
bool keep_as_recovered(const std::string& folder, const std::string& temporary,
                       const std::string& name) {
  for (unsigned attempt = 0; attempt < kRecoveredNames; ++attempt) {
    const std::string recovered = recovered_name(folder, name, attempt);
    int moved = -1;
#if defined(__linux__)
    moved = renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, recovered.c_str(), RENAME_NOREPLACE);
    if (moved != 0 && errno != EEXIST) {
      // A file system without the exclusive rename: a second link, then none.
      moved = link(temporary.c_str(), recovered.c_str());
      if (moved == 0) unlink(temporary.c_str());
    }
#else
    moved = link(temporary.c_str(), recovered.c_str());
    if (moved == 0) unlink(temporary.c_str());
#endif
    if (moved == 0) {
      std::fprintf(stderr, "%s: recovered from a recording that was cut short\n",
                   recovered.c_str());
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

void finish(const std::string& folder, const std::string& entry, const std::string& name) {
  const std::string path = folder + "/" + entry;
  const int fd = open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st {};
  const bool ours = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 &&
                    st.st_uid == geteuid() && st.st_size >= 0;
  if (!ours || flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);  // not the caller's, or still being written
    return;
  }
  const size_t whole = playable_bytes(fd, static_cast<size_t>(st.st_size));
  const uint8_t trailer = 0x3B;
  const bool ended_there = whole > 0 && pwrite(fd, &trailer, 1, static_cast<off_t>(whole)) == 1 &&
                           ftruncate(fd, static_cast<off_t>(whole + 1)) == 0 && fsync(fd) == 0;
  if (ended_there) {
    keep_as_recovered(folder, path, name);
  } else if (whole == 0) {
    unlink(path.c_str());
  }
  close(fd);  // the lock goes with it
}

}  // namespace

std::string temporary_name(const std::string& target, unsigned attempt) {
  const size_t slash = target.rfind('/');
  std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  if (name.size() > kShownNameBytes) {
    size_t cut = kShownNameBytes;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0u) == 0x80u) --cut;
    name.resize(cut);
  }
  const std::string prefix = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  return prefix + "." + name + "." + std::to_string(getpid()) + "-" + std::to_string(attempt);
}

bool temporary_parts(const std::string& entry, std::string& name, long& pid) {
  if (entry.size() < 6 || entry[0] != '.') return false;
  const size_t dash = entry.rfind('-');
  const size_t dot = entry.rfind('.', dash == std::string::npos ? 0 : dash);
  if (dash == std::string::npos || dot == std::string::npos || dot < 2) return false;
  if (!all_digits(entry, dot + 1, dash) || !all_digits(entry, dash + 1, entry.size())) {
    return false;
  }
  if (dash - dot - 1 > 9) return false;  // no pid is that long
  name = entry.substr(1, dot - 1);
  pid = std::stol(entry.substr(dot + 1, dash - dot - 1));
  return true;
}

void hold_temporary(int fd) {
  flock(fd, LOCK_EX | LOCK_NB);
}

void finish_stale_temporaries(const std::string& folder) {
  if (!kWritersCanBeKilled) return;
  std::vector<std::pair<std::string, std::string>> stale;  // entry, NAME
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* e = readdir(dir)) {
    std::string name;
    long pid = 0;
    if (temporary_parts(e->d_name, name, pid) && ended(pid)) stale.emplace_back(e->d_name, name);
  }
  closedir(dir);
  for (const auto& [entry, name] : stale) finish(folder, entry, name);
}

}  // namespace platform
