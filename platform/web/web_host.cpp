// The browser host. The page's script (web/sorgenti.js) turns mouse and key
// events into calls of the exported functions below; the host queues them and
// hands them to the machine one per poll. The rows of a frame that changed are
// converted through the palette into an RGBA buffer that the page puts on its
// canvas at the next animation frame. Every wait yields to the browser through emscripten_sleep,
// and so does a poll when the program has not waited for a while, so the page stays responsive even
// while the program draws as fast as it can.
#include "platform/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/cp437.h"
#include "platform/present_converter.h"
#include "platform/timer.h"

// The page's side, reached through the object that web/sorgenti.js hands to the
// module as `page`.
// clang-format off
EM_JS(int, page_open, (), { return Module.page && Module.page.open() ? 1 : 0; });
EM_JS(void, page_close, (), { Module.page.close(); });
EM_JS(void, page_present, (const uint8_t* rgba, int top, int bottom),
      { Module.page.present(rgba, top, bottom); });
EM_JS(void, page_pointer_visible, (int visible), { Module.page.pointerVisible(visible !== 0); });
EM_JS(void, page_tone, (unsigned hz), { Module.page.tone(hz >>> 0); });
EM_JS(void, page_paused, (int paused), { Module.page.paused(paused !== 0); });
EM_JS(void, page_speed, (double speed), { Module.page.speed(speed); });
// Resolves after ms, or at once when the page sends the next event.
EM_ASYNC_JS(void, page_idle, (double ms), { await Module.page.idle(ms); });
// clang-format on

namespace platform {
namespace {

// The browser's timers are never exact; a poll that has not yielded for this
// long gives the page its turn (input, animation frames).
constexpr double kYieldEveryMs = 12;

// The longest idle of a tab with nothing to do; any event ends it at once.
constexpr double kIdleMs = 100;

constexpr double kMinSpeed = 1.0 / 64;
constexpr double kMaxSpeed = 64;

// What the page has sent and the machine has not taken yet.
struct Inbox {
  std::deque<InputEvent> events;
  bool toggle_pause = false;
  int speed_steps = 0;  // doublings (positive) or halvings (negative) asked for
};

Inbox inbox;

void queue(const InputEvent& e) {
  // Moves are merged while nothing else came in between, so a long animation
  // never lags behind the pointer; presses and releases are all kept.
  if (e.type == InputEvent::Type::pointer_move && !inbox.events.empty() &&
      inbox.events.back().type == InputEvent::Type::pointer_move) {
    inbox.events.back() = e;
    return;
  }
  inbox.events.push_back(e);
}

int16_t clamp16(int v) {
  return static_cast<int16_t>(std::clamp(v, -32768, 32767));
}

class WebHost final : public Host {
 public:
  const char* name() const override { return "web"; }

  bool open(std::string& error) override {
    if (page_open() == 0) {
      error = "no page: the browser page did not provide its canvas";
      return false;
    }
    rgba_.assign(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0xff000000u);
    converter_.invalidate();
    last_yield_ms_ = emscripten_get_now();
    return true;
  }

  // The page keeps the last picture: what was drawn since the last present is
  // shown too (after a confirmed exit, the blacked-out window).
  void close() override {
    tone(0);
    if (screen().any_dirty()) present(screen());
    page_close();
  }

  // The page's clock less the time spent paused: the program's clock stands
  // still while the machine is frozen.
  uint64_t now_ns() override {
    const double ms = emscripten_get_now() - paused_ms_;
    return ms <= 0 ? 0 : static_cast<uint64_t>(ms * 1e6);
  }

  void wait_until(uint64_t ns) override {
    for (uint64_t now = now_ns(); now < ns; now = now_ns()) {
      sleep_ms(static_cast<unsigned>(std::ceil(static_cast<double>(ns - now) / 1e6)));
    }
  }

  // The program waits for input: the tab sleeps until the next event, unless a
  // frame is still to be shown or events are already waiting.
  void idle_until(uint64_t ns) override {
    if (!screen().any_dirty() && inbox.events.empty() && !inbox.toggle_pause &&
        inbox.speed_steps == 0) {
      page_idle(kIdleMs);
      last_yield_ms_ = emscripten_get_now();
    }
    wait_until(ns);
  }

  void present(const Screen& screen) override {
    const RowBand band =
        converter_.convert(screen, rgba_.data(), static_cast<size_t>(kScreenWidth));
    if (band.empty()) return;
    page_present(reinterpret_cast<const uint8_t*>(rgba_.data()), band.first, band.end - 1);
  }

  bool next_event(InputEvent& event) override {
    apply_host_keys();
    if (paused_) freeze();
    if (emscripten_get_now() - last_yield_ms_ >= kYieldEveryMs) sleep_ms(0);
    apply_host_keys();
    if (paused_) freeze();
    if (inbox.events.empty()) return false;
    event = inbox.events.front();
    inbox.events.pop_front();
    return true;
  }

  void set_pointer_visible(bool visible) override { page_pointer_visible(visible ? 1 : 0); }

  void tone(unsigned hz) override {
    if (hz == tone_hz_) return;
    tone_hz_ = hz;
    page_tone(hz);
  }

 private:
  void sleep_ms(unsigned ms) {
    emscripten_sleep(ms);
    last_yield_ms_ = emscripten_get_now();
  }

  // F7, F8 and F9 take effect here, at a poll of the program.
  void apply_host_keys() {
    if (inbox.speed_steps != 0) {
      double s = platform::speed();
      if (s > 0) s = std::clamp(std::ldexp(s, inbox.speed_steps), kMinSpeed, kMaxSpeed);
      inbox.speed_steps = 0;
      set_speed(s);
      page_speed(s);
    }
    if (inbox.toggle_pause) {
      inbox.toggle_pause = false;
      paused_ = !paused_;
    }
  }

  // The machine stands still until F9 is pressed again; the page keeps showing
  // the last frame, the tone is held silent, and input other than the host keys
  // waits in the queue.
  void freeze() {
    page_paused(1);
    if (tone_hz_ != 0) page_tone(0);
    const double since = emscripten_get_now();
    while (paused_) {
      emscripten_sleep(50);
      apply_host_keys();
    }
    paused_ms_ += emscripten_get_now() - since;
    last_yield_ms_ = emscripten_get_now();
    if (tone_hz_ != 0) page_tone(tone_hz_);
    page_paused(0);
  }

  // ImageData's bytes red, green, blue, alpha.
  PresentConverter converter_{kRgbaBytes};
  std::vector<uint32_t> rgba_;
  double paused_ms_ = 0;
  double last_yield_ms_ = 0;
  bool paused_ = false;
  unsigned tone_hz_ = 0;
};

}  // namespace

std::unique_ptr<Host> make_web_host() {
  inbox = Inbox{};
  return std::make_unique<WebHost>();
}

}  // namespace platform

// Called by the page's script.
extern "C" {

EMSCRIPTEN_KEEPALIVE void sorgenti_pointer(int x, int y) {
  platform::InputEvent e;
  e.type = platform::InputEvent::Type::pointer_move;
  e.x = platform::clamp16(x);
  e.y = platform::clamp16(y);
  platform::queue(e);
}

EMSCRIPTEN_KEEPALIVE void sorgenti_button(int button, int down) {
  if (button < 0 || button > 2) return;
  platform::InputEvent e;
  e.type =
      down != 0 ? platform::InputEvent::Type::button_down : platform::InputEvent::Type::button_up;
  e.button = static_cast<uint8_t>(button);
  platform::queue(e);
}

// A typed character, as a Unicode code point. As on the desktop, a character
// the code page lacks types nothing, and text carries no control codes.
EMSCRIPTEN_KEEPALIVE void sorgenti_text(unsigned code_point) {
  if (code_point > 0x10FFFF) return;
  const char32_t u = static_cast<char32_t>(code_point);
  const uint8_t code = platform::cp437_from_unicode(u);
  if (code == platform::kCp437Replacement && u != U'?') return;
  if (code < 32 || code == 127) return;
  platform::InputEvent e;
  e.type = platform::InputEvent::Type::key;
  e.code = code;
  platform::queue(e);
}

// Enter, Backspace, Tab and Escape.
EMSCRIPTEN_KEEPALIVE void sorgenti_control(int code) {
  if (code != 13 && code != 8 && code != 9 && code != 27) return;
  platform::InputEvent e;
  e.type = platform::InputEvent::Type::key;
  e.code = static_cast<uint8_t>(code);
  platform::queue(e);
}

EMSCRIPTEN_KEEPALIVE void sorgenti_special(int scan) {
  if (scan <= 0 || scan > 255) return;
  platform::InputEvent e;
  e.type = platform::InputEvent::Type::special_key;
  e.code = static_cast<uint8_t>(scan);
  platform::queue(e);
}

EMSCRIPTEN_KEEPALIVE void sorgenti_toggle_pause() {
  platform::inbox.toggle_pause = !platform::inbox.toggle_pause;
}

EMSCRIPTEN_KEEPALIVE void sorgenti_speed_step(int doublings) {
  if (doublings != 0) platform::inbox.speed_steps += doublings > 0 ? 1 : -1;
}

}  // extern "C"
