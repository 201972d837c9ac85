#include "platform/hosts/headless/headless_host.h"

#include <algorithm>

namespace platform {
namespace {

// Nothing but the machine moves this clock, and no input can come: an idle
// poll lets one step of time pass, whatever the deadline, as polls on a real
// machine would, one after another.
constexpr uint64_t kIdleStepNs = 1'000'000;

}  // namespace

HeadlessHost::HeadlessHost()
    : files_(
          [this] {
            return ShownPicture{last_shown_.pixels.data(), &last_shown_.palette};
          },
          [this] { return now_ns_; }) {
  last_shown_.pixels.assign(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0);
}

bool HeadlessHost::open(std::string& error) {
  error.clear();
  return true;
}

void HeadlessHost::wait_until(uint64_t ns) {
  now_ns_ = std::max(now_ns_, ns);
}

void HeadlessHost::idle_until(uint64_t ns) {
  wait_until(std::min(ns, now_ns_ + kIdleStepNs));
}

// Only the rows written since the last present differ from the picture shown.
void HeadlessHost::present(const Screen& screen) {
  for (int y = 0; y < kScreenHeight; ++y) {
    if (!screen.row_dirty(y)) continue;
    std::copy_n(screen.row(y), kScreenWidth,
                last_shown_.pixels.begin() + static_cast<std::ptrdiff_t>(y) * kScreenWidth);
  }
  last_shown_.palette = screen.palette_rgb8();
  files_.shown();
}

void HeadlessHost::tone(unsigned hz) {
  if (tones_.empty() || tones_.back().hz != hz) tones_.push_back({now_ns_, hz});
}

}  // namespace platform
