// A host without a screen: its clock is emulated (it moves only when the
// machine waits), every present is kept as the frame last shown, it has no
// input of its own (a script the machine plays is the only input), its files
// are written at once, and tones are logged. Runs of the same script give the
// same frames.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/device/screen.h"
#include "platform/host.h"
#include "platform/hosts/shared/file_outputs.h"

namespace platform {

class HeadlessHost final : public Host {
 public:
  struct Frame {
    std::vector<uint8_t> pixels;  // kScreenWidth × kScreenHeight colour indices
    std::array<Rgb8, kColours> palette{};
  };
  struct Tone {
    uint64_t at_ns;
    unsigned hz;  // 0: silence
  };

  HeadlessHost();

  const char* name() const override { return "headless"; }
  bool open(std::string& error) override;
  void close() override { files_.close(); }
  bool files_failed() const override { return files_.failed(); }
  uint64_t now_ns() override { return now_ns_; }
  void wait_until(uint64_t ns) override;
  void idle_until(uint64_t ns) override;
  void present(const Screen& screen) override;
  bool next_event(InputEvent&) override { return false; }
  void set_pointer_visible(bool visible) override { pointer_visible_ = visible; }
  void tone(unsigned hz) override;
  bool write_file(const FileRequest& request, std::string& error) override {
    return files_.write(request, error);
  }

  const Frame& last_shown() const { return last_shown_; }
  bool pointer_visible() const { return pointer_visible_; }
  const std::vector<Tone>& tones() const { return tones_; }

 private:
  uint64_t now_ns_ = 0;
  bool pointer_visible_ = false;
  Frame last_shown_;
  std::vector<Tone> tones_;
  FileOutputs files_;
};

}  // namespace platform
