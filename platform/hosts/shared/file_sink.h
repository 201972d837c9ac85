// A file written through FileReplacement, chunk by chunk: it appears complete
// at the commit, or the old one stays.
#pragma once

#include <string>

#include "platform/device/file_replace.h"
#include "platform/hosts/shared/byte_sink.h"

namespace platform {

class FileSink final : public ByteSink {
 public:
  bool open(const std::string& path, std::string& reason) { return file_.open(path, reason); }
  bool take(const uint8_t* data, size_t size, std::string& reason) override;
  bool commit(std::string& reason) { return file_.commit(reason); }

 private:
  FileReplacement file_;  // abandoned unless committed
};

}  // namespace platform
