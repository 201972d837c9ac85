// The browser host. The page's script (web/sorgenti.js) turns mouse and key
// events into calls of the exported functions below; the host queues them and
// hands them to the machine one per poll. The rows of a frame that changed are
// converted through the palette into an RGBA buffer that the page puts on its
// canvas (web/sorgenti.js says when). Every wait yields to the browser through
// emscripten_sleep, and so does a poll when the program has not waited for a
// while, so the page stays responsive even while the program draws as fast as
// it can. The page's pause and speed keys work the machine's front panel. A
// lesson or values given by the page's address play through the script player,
// beside the user; while the program reads a line the page is told, so that a
// touch screen can bring up its keyboard.
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/keyboard.h"
#include "platform/hosts/shared/gif_recorder.h"
#include "platform/hosts/shared/input_queue.h"
#include "platform/hosts/shared/present_converter.h"
#include "platform/hosts/shared/typed_text.h"
#include "platform/hosts/window_host.h"
#include "platform/machine/scripts/input_log.h"
#include "platform/machine/scripts/script.h"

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
EM_JS(void, page_line_reading, (int reading), { Module.page.lineReading(reading !== 0); });
// The user's recording (web/recording.js): each finished chunk of the GIF,
// which the page keeps outside the module's memory; and its end.
EM_JS(void, page_record_chunk, (const uint8_t* bytes, size_t size),
      { Module.page.recordChunk(HEAPU8.subarray(bytes, bytes + size)); });
EM_JS(void, page_record_stop, (), { Module.page.recordStop(); });
// The program's words: its title, the stem of its files, the pause's and the
// recording's labels.
EM_JS(void, page_words, (const char* title, const char* stem, const char* paused,
                         const char* recording), {
  if (Module.page.words) {
    Module.page.words(UTF8ToString(title), UTF8ToString(stem), UTF8ToString(paused),
                      UTF8ToString(recording));
  }
});
// Resolves after ms (never when ms < 0), or at once when the page sends the
// next event.
EM_ASYNC_JS(void, page_idle, (double ms), { await Module.page.idle(ms); });
// clang-format on

namespace platform {
namespace {

// The browser's timers are never exact; a poll that has not yielded for this
// long gives the page its turn (input, animation frames).
constexpr double kYieldEveryMs = 12;

// The program reads its devices one at a time, and every read polls: the reads
// after the one that took an event must see it before the tab sleeps, or the
// program would act on it only at the next event. So this many polls after an
// event that find nothing new return at once.
constexpr int kLooksAfterInput = 8;

// A wait sleeps in steps this long at most, so a pause takes effect at once.
constexpr double kWaitStepMs = 50;

int16_t clamp16(int v) {
  return static_cast<int16_t>(std::clamp(v, -32768, 32767));
}

// A replay in the page writes no files: its shot and record lines are gone
// before it starts.
class NoFiles final : public ScriptActions {
 public:
  bool shot(const std::string&, std::string& error) override { return none(error); }
  bool record_start(const std::string&, std::string& error) override { return none(error); }
  bool record_stop(std::string& error) override { return none(error); }

 private:
  static bool none(std::string& error) {
    error = "the page writes no files";
    return false;
  }
};

// The GIF's bytes go to the page as they are finished.
class PageSink final : public ByteSink {
 public:
  bool take(const uint8_t* data, size_t size, std::string&) override {
    page_record_chunk(data, size);
    return true;
  }
};

class WebHost final : public Host {
 public:
  WebHost(const Script* script, const ProgramWords& words) : words_(words) {
    if (script != nullptr) script_ = *script;
  }

  const char* name() const override { return "web"; }

  bool open(std::string& error) override {
    if (page_open() == 0) {
      error = "no page: the browser page did not provide its canvas";
      return false;
    }
    rgba_.assign(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0xff000000u);
    converter_.invalidate();
    last_yield_ms_ = emscripten_get_now();
    page_words(words_.title, words_.file_stem, words_.paused, words_.recording);
    // A replayed lesson and the input log count from here, as headless runs do.
    if (script_ && !player_) player_.emplace(*script_, machine_ns(), presents_, false);
    log_.begin(machine_ns(), panel() != nullptr ? panel()->speed() : 1);
    return true;
  }

  // The page keeps the last picture: what was drawn since the last present is
  // shown too (after a confirmed exit, the blacked-out window).
  void close() override {
    tone(0);
    if (screen_ != nullptr && screen_->any_dirty()) present(*screen_);
    page_close();
  }

  uint64_t now_ns() override {
    const double ms = emscripten_get_now();
    return ms <= 0 ? 0 : static_cast<uint64_t>(ms * 1e6);
  }

  void wait_until(uint64_t ns) override {
    const uint32_t seen = interruptions();
    for (uint64_t now = now_ns(); now < ns && interruptions() == seen; now = now_ns()) {
      const double ms = std::min(std::ceil(static_cast<double>(ns - now) / 1e6), kWaitStepMs);
      sleep_ms(static_cast<unsigned>(ms));
    }
  }

  // The program waits for input: once it has looked at the last event, nothing
  // changes before the page's next one, so the tab sleeps until it comes (every
  // wake-up unwinds and rewinds the program's stack), or until a lesson being
  // replayed has its next step due. A frame still to be shown or events
  // already waiting keep the wait short.
  void idle_until(uint64_t ns) override {
    const bool frame_waiting = screen_ != nullptr && screen_->any_dirty();
    if (!frame_waiting && queue_.empty() && looks_since_input_ < kLooksAfterInput) {
      ++looks_since_input_;
      return;
    }
    if (!frame_waiting && queue_.empty()) {
      const uint64_t due = player_due_ns();
      const uint64_t now = now_ns();
      if (due == UINT64_MAX) {
        page_idle(-1);
      } else if (due > now) {
        page_idle(std::ceil(static_cast<double>(due - now) / 1e6));
      }
      last_yield_ms_ = emscripten_get_now();
      return;
    }
    wait_until(ns);
  }

  // One present, one frame: counted before the conversion, as the other hosts
  // count, so that a band with no change counts too.
  void present(const Screen& screen) override {
    screen_ = &screen;
    ++presents_;
    const RowBand band =
        converter_.convert(screen, rgba_.data(), static_cast<size_t>(kScreenWidth));
    if (recording_) record_frame(machine_ns());
    if (band.empty()) return;
    page_present(reinterpret_cast<const uint8_t*>(rgba_.data()), band.first, band.end - 1);
  }

  bool next_event(InputEvent& event) override {
    if (emscripten_get_now() - last_yield_ms_ >= kYieldEveryMs) sleep_ms(0);
    if (keyboard_line_reading() != line_reading_) {
      line_reading_ = !line_reading_;
      page_line_reading(line_reading_ ? 1 : 0);
    }
    if (queue_.pop(event)) {
      // The user's own press or key ends a demonstration that hands over.
      if (player_ && player_->user_input(event)) player_.reset();
    } else if (!player_ || !player_->next_event(machine_ns(), presents_, no_files_, event)) {
      return false;
    }
    looks_since_input_ = 0;
    // As the machine takes it; a speed is logged when the panel shows it.
    if (event.type != InputEvent::Type::speed) log_.note(machine_ns(), event);
    return true;
  }

  void set_pointer_visible(bool visible) override { page_pointer_visible(visible ? 1 : 0); }

  void tone(unsigned hz) override {
    if (hz == tone_hz_) return;
    tone_hz_ = hz;
    page_tone(hz);
  }

  void show_panel(const PanelState& state) override {
    if (state.paused != paused_) page_paused(state.paused ? 1 : 0);
    paused_ = state.paused;
    if (state.speed_changed) {
      log_.note_speed(machine_ns(), state.speed);
      page_speed(state.speed);
    }
  }

  // F10 in the page: the recording starts with the picture last shown; false
  // while nothing has been shown yet.
  bool record_start() {
    if (recording_) return true;
    if (presents_ == 0) return false;
    recording_ = true;
    record_ns_ = machine_ns();
    recorder_.start(page_sink_, "the page's recording", converter_.shown_pixels(),
                    converter_.shown_palette(), record_ns_);
    return true;
  }

  // Its end: the script of the run up to now, recording gif_name from where it began.
  std::string record_stop(const std::string& gif_name) {
    const std::string program = words_.file_stem;
    if (!recording_) return "";
    recording_ = false;
    const uint64_t now = machine_ns();
    std::string ignored;  // the page's sink takes every byte
    recorder_.stop(now, ignored);
    page_record_stop();
    const std::string script_name = gif_name.substr(0, gif_name.rfind('.')) + ".script";
    const std::string heading =
        "# " + script_name + ": a run recorded in the page. Replayed, it " + "writes " + gif_name +
        " again:\n#   SORGENTI_SCRIPT=" + script_name + " " + program + "\n";
    return script_of_log(log_, record_ns_, now, gif_name, heading);
  }

  double machine_seconds() {
    return recording_ ? static_cast<double>(machine_ns() - record_ns_) / 1e9 : 0;
  }

  void queue(const InputEvent& e) { queue_.push(e); }
  FrontPanel* front_panel() const { return panel(); }

 private:
  uint64_t machine_ns() {
    const uint64_t now = now_ns();
    return panel() != nullptr ? panel()->machine_time(now) : now;
  }

  // When the lesson being replayed has its next step, on the host's clock;
  // UINT64_MAX when only the user can change anything (also while paused: the
  // lesson's time stands still).
  uint64_t player_due_ns() {
    if (!player_ || (panel() != nullptr && panel()->paused())) return UINT64_MAX;
    const uint64_t due = player_->due_ns(presents_);
    if (due == UINT64_MAX) return due;
    const uint64_t now = now_ns();
    const uint64_t machine = machine_ns();
    return due <= machine ? now : now + (due - machine);
  }

  uint32_t interruptions() const { return panel() != nullptr ? panel()->interruptions() : 0; }

  // The picture as last shown, for the recording: the converter keeps its
  // indices and palette.
  void record_frame(uint64_t at_ns) {
    recorder_.add_frame(converter_.shown_pixels(), converter_.shown_palette(), at_ns);
  }

  void sleep_ms(unsigned ms) {
    emscripten_sleep(ms);
    last_yield_ms_ = emscripten_get_now();
  }

  // ImageData's bytes red, green, blue, alpha.
  PresentConverter converter_{kRgbaBytes};
  std::vector<uint32_t> rgba_;
  InputQueue queue_;
  const Screen* screen_ = nullptr;  // the machine's, as last presented
  double last_yield_ms_ = 0;
  bool paused_ = false;
  unsigned tone_hz_ = 0;
  ProgramWords words_;
  std::optional<Script> script_;  // a lesson to replay from open()
  std::optional<ScriptPlayer> player_;
  NoFiles no_files_;
  uint64_t presents_ = 0;
  InputLog log_;
  int looks_since_input_ = 0;  // polls that found nothing new since the last event
  bool line_reading_ = false;  // as the page was last told
  bool recording_ = false;
  uint64_t record_ns_ = 0;
  PageSink page_sink_;
  GifRecorder recorder_;  // after its sink, so that a recording running at the end completes
};

// The page's calls reach the one host of the running machine.
WebHost* current = nullptr;

void queue(const InputEvent& e) {
  if (current != nullptr) current->queue(e);
}

}  // namespace

std::unique_ptr<Host> make_window_host(const Script* script, const ProgramWords& words,
                                       const std::string&, std::string&) {
  auto host = std::make_unique<WebHost>(script, words);
  current = host.get();
  return host;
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

// A typed character, as a Unicode code point, by the rule every host shares.
EMSCRIPTEN_KEEPALIVE void sorgenti_text(unsigned code_point) {
  if (code_point > 0x10FFFF) return;
  if (const auto key = platform::key_for_character(static_cast<char32_t>(code_point))) {
    platform::queue(*key);
  }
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
  if (platform::current != nullptr && platform::current->front_panel() != nullptr) {
    platform::current->front_panel()->toggle_pause();
  }
}

// 1 when a recording runs.
EMSCRIPTEN_KEEPALIVE int sorgenti_record_start() {
  return platform::current != nullptr && platform::current->record_start() ? 1 : 0;
}

// Where the page puts the name of the GIF it is about to save.
EMSCRIPTEN_KEEPALIVE char* sorgenti_name_buffer() {
  static char name[256];
  return name;
}

// The script of the recording just ended, which records the GIF named in the
// name buffer.
EMSCRIPTEN_KEEPALIVE const char* sorgenti_record_stop() {
  static std::string script;
  script =
      platform::current != nullptr ? platform::current->record_stop(sorgenti_name_buffer()) : "";
  return script.c_str();
}

// The machine's time since the recording began.
EMSCRIPTEN_KEEPALIVE double sorgenti_record_seconds() {
  return platform::current != nullptr ? platform::current->machine_seconds() : 0;
}

EMSCRIPTEN_KEEPALIVE void sorgenti_speed_step(int doublings) {
  if (platform::current != nullptr && platform::current->front_panel() != nullptr) {
    platform::current->front_panel()->change_speed(doublings);
  }
}

}  // extern "C"
