// A host for benchmarks that presents as a desktop window does: each present
// converts the changed rows into a 32-bit picture at scale 1 through the
// present converter. Its clock is emulated, as the headless host's is: waiting
// costs nothing, so a run at the machine's own pace measures the work alone.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/host.h"
#include "platform/hosts/shared/present_converter.h"

class ConvertingHost final : public platform::Host {
 public:
  ConvertingHost();

  const char* name() const override { return "bench"; }
  bool open(std::string& error) override;
  void close() override {}
  uint64_t now_ns() override { return now_ns_; }
  void wait_until(uint64_t ns) override;
  void present(const platform::Screen& screen) override;
  bool next_event(platform::InputEvent&) override { return false; }
  void set_pointer_visible(bool) override {}
  void tone(unsigned) override {}

  uint64_t presents() const { return presents_; }
  uint64_t rows_converted() const { return converter_.rows_converted(); }
  const uint32_t* picture() const { return picture_.data(); }

 private:
  platform::PresentConverter converter_;
  std::vector<uint32_t> picture_;
  uint64_t now_ns_ = 0;
  uint64_t presents_ = 0;
};
