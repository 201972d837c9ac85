#include "platform/hosts/shared/file_names.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

namespace platform {
namespace {

bool exists(const std::string& path) {
  return access(path.c_str(), F_OK) == 0;
}

}  // namespace

std::string stamped_base(const std::string& folder, const std::string& stem,
                         std::initializer_list<const char*> extensions) {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string prefix = folder;
  if (!prefix.empty() && prefix.back() != '/') prefix += '/';
  const std::string base = prefix + stem + "-" + stamp;
  const auto taken = [&](const std::string& b) {
    for (const char* e : extensions) {
      if (exists(b + e)) return true;
    }
    return false;
  };
  std::string name = base;
  for (int n = 2; taken(name) && n < 1000; ++n) name = base + "-" + std::to_string(n);
  return name;
}

std::string reserved_base(const std::string& folder, const std::string& stem,
                          std::initializer_list<const char*> extensions, std::string& error) {
  for (int tries = 0; tries < 1000; ++tries) {
    const std::string base = stamped_base(folder, stem, extensions);
    bool taken = false;
    std::vector<std::string> made;
    for (const char* e : extensions) {
      const std::string path = base + e;
      const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd < 0) {
        for (const std::string& m : made) ::unlink(m.c_str());
        if (errno == EEXIST) {
          taken = true;  // another recording got there first: the next name
          break;
        }
        error = path + ": cannot be written (" + std::strerror(errno) + ")";
        return "";
      }
      ::close(fd);
      made.push_back(path);
    }
    if (!taken) return base;
  }
  error = folder + ": no free name for " + stem;
  return "";
}

void release_reserved(const std::string& base, std::initializer_list<const char*> extensions) {
  for (const char* e : extensions) {
    const std::string path = base + e;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0) {
      ::unlink(path.c_str());
    }
  }
}

std::string stamped_file_name(const std::string& stem, const std::string& extension) {
  return stamped_base("", stem, {extension.c_str()}) + extension;
}

std::string absolute_path(const std::string& path) {
  if (!path.empty() && path.front() == '/') return path;
  char folder[4096];
  if (getcwd(folder, sizeof folder) == nullptr) return path;
  return std::string(folder) + "/" + path;
}

}  // namespace platform
