// The headless host: emulated clock, frames kept in memory, input from a script.
#include "platform/headless_host.h"

#include <algorithm>
#include <iostream>

#include "platform/png_writer.h"

namespace platform {

HeadlessHost::HeadlessHost(const Script* script) {
  last_shown_.pixels.assign(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0);
  if (script != nullptr) play(*script);
}

HeadlessHost::~HeadlessHost() {
  close();
}

bool HeadlessHost::open(std::string& error) {
  error.clear();
  return true;
}

void HeadlessHost::close() {
  if (!recorder_) return;
  std::string error;
  if (!recorder_->stop(now_ns_, error)) {
    std::cerr << error << '\n';
    file_failed_ = true;
  }
  recorder_.reset();
}

void HeadlessHost::wait_until(uint64_t ns) {
  now_ns_ = std::max(now_ns_, ns);
}

void HeadlessHost::present(const Screen& screen) {
  for (int y = 0; y < kScreenHeight; ++y) {
    std::copy_n(screen.row(y), kScreenWidth,
                last_shown_.pixels.begin() + static_cast<std::ptrdiff_t>(y) * kScreenWidth);
  }
  last_shown_.palette = screen.palette_rgb8();
  ++presents_;
  if (recorder_) recorder_->add_frame(last_shown_.pixels.data(), last_shown_.palette, now_ns_);
}

bool HeadlessHost::next_event(InputEvent& event) {
  return player_ && player_->next_event(now_ns_, presents_, *this, event);
}

void HeadlessHost::tone(unsigned hz) {
  if (tones_.empty() || tones_.back().hz != hz) tones_.push_back({now_ns_, hz});
}

void HeadlessHost::play(const Script& script) {
  player_.emplace(script, now_ns_, presents_);
}

bool HeadlessHost::write_shot(const std::string& path, std::string& error) const {
  return write_png(path, last_shown_.pixels.data(), kScreenWidth, kScreenHeight,
                   last_shown_.palette, error);
}

bool HeadlessHost::shot(const std::string& path, std::string& error) {
  return write_shot(path, error);
}

bool HeadlessHost::record_start(const std::string& path, std::string& error) {
  close();
  auto recorder = std::make_unique<GifRecorder>();
  if (!recorder->start(path, last_shown_.pixels.data(), last_shown_.palette, now_ns_, error)) {
    return false;
  }
  recorder_ = std::move(recorder);
  return true;
}

bool HeadlessHost::record_stop(std::string& error) {
  if (!recorder_) return true;
  const bool done = recorder_->stop(now_ns_, error);
  recorder_.reset();
  return done;
}

}  // namespace platform
