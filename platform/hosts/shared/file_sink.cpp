#include "platform/hosts/shared/file_sink.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

bool FileSink::take(const uint8_t* data, size_t size, std::string& reason) {
  for (size_t done = 0; done < size;) {
    const ssize_t n = ::write(file_.descriptor(), data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      reason = std::strerror(n < 0 ? errno : EIO);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace platform
