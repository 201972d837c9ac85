#include "platform/hosts/shared/file_names.h"

#include <unistd.h>

#include <ctime>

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
