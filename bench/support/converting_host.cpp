#include "bench/support/converting_host.h"

#include <algorithm>

ConvertingHost::ConvertingHost()
    : picture_(size_t{platform::kScreenWidth} * platform::kScreenHeight) {}

bool ConvertingHost::open(std::string&) {
  return true;
}

void ConvertingHost::wait_until(uint64_t ns) {
  now_ns_ = std::max(now_ns_, ns);
}

void ConvertingHost::present(const platform::Screen& screen) {
  converter_.convert(screen, picture_.data(), platform::kScreenWidth);
  ++presents_;
}
