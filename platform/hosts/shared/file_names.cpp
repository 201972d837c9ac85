#include "platform/hosts/shared/file_names.h"

#include <unistd.h>

#include <ctime>

namespace platform {
namespace {

bool exists(const std::string& path) {
  return access(path.c_str(), F_OK) == 0;
}

}  // namespace

std::string stamped_file_name(const std::string& stem, const std::string& extension) {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = stem + "-" + stamp;
  std::string name = base + extension;
  for (int n = 2; exists(name) && n < 1000; ++n) name = base + "-" + std::to_string(n) + extension;
  return name;
}

}  // namespace platform
