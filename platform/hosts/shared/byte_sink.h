// Where an encoded file goes, one finished chunk at a time: a file on disk, the
// page's list of downloads, or memory in tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Takes size bytes; false, with the reason, when they could not be kept.
  virtual bool take(const uint8_t* data, size_t size, std::string& reason) = 0;
};

// The bytes kept in memory.
class MemorySink final : public ByteSink {
 public:
  bool take(const uint8_t* data, size_t size, std::string&) override {
    bytes.insert(bytes.end(), data, data + size);
    return true;
  }
  std::vector<uint8_t> bytes;
};

}  // namespace platform
