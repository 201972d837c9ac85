#include "platform/hosts/headless/headless_host.h"

#include <algorithm>

namespace platform {

HeadlessHost::HeadlessHost(const Script* script)
    : files_(
          [this] {
            return ShownPicture{last_shown_.pixels.data(), &last_shown_.palette};
          },
          [this] { return now_ns_; }) {
  last_shown_.pixels.assign(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0);
  if (script != nullptr) play(*script);
}

bool HeadlessHost::open(std::string& error) {
  error.clear();
  return true;
}

void HeadlessHost::wait_until(uint64_t ns) {
  now_ns_ = std::max(now_ns_, ns);
}

// Only the rows written since the last present differ from the picture shown.
void HeadlessHost::present(const Screen& screen) {
  for (int y = 0; y < kScreenHeight; ++y) {
    if (!screen.row_dirty(y)) continue;
    std::copy_n(screen.row(y), kScreenWidth,
                last_shown_.pixels.begin() + static_cast<std::ptrdiff_t>(y) * kScreenWidth);
  }
  last_shown_.palette = screen.palette_rgb8();
  ++presents_;
  files_.shown();
}

bool HeadlessHost::next_event(InputEvent& event) {
  return player_ && player_->next_event(now_ns_, presents_, files_, event);
}

void HeadlessHost::tone(unsigned hz) {
  if (tones_.empty() || tones_.back().hz != hz) tones_.push_back({now_ns_, hz});
}

void HeadlessHost::play(const Script& script) {
  player_.emplace(script, now_ns_, presents_);
}

}  // namespace platform
