// The browser host. The page's scripts (web/page/) turn mouse and key
// events into calls of the exported functions below; the host queues them and
// hands them to the machine one per poll. The rows of a frame that changed are
// converted through the palette into an RGBA buffer that the page puts on its
// canvas (web/page/frames.js says when). Every wait yields to the browser through
// emscripten_sleep, and so does a poll when the program has not waited for a
// while, so the page stays responsive even while the program draws as fast as
// it can. The page's pause and speed keys work the machine's front panel; a
// lesson or values given by the page's address are played by the machine; while
// the program reads a line the page is told, so that a touch screen can bring
// up its keyboard. The observers are placed and removed by the page through the
// front panel; what they heard reaches the page as the readout's lines, their
// places and the tones they hear (page/observers.js), and their table and
// sounds as the files the machine's own writers make. Whenever the program's
// values, the script played or the observers' places change, the page is
// told, for its link to the screen.
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/device/console_numbers.h"
#include "platform/device/key_names.h"
#include "platform/hosts/shared/gif_recorder.h"
#include "platform/hosts/shared/input_queue.h"
#include "platform/hosts/shared/observer_readout.h"
#include "platform/hosts/shared/observer_table.h"
#include "platform/hosts/shared/present_converter.h"
#include "platform/hosts/shared/typed_text.h"
#include "platform/hosts/window_host.h"

// The page's side, reached through the object that web/page/machine_calls.js
// hands to the module as `page`.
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
// What the page's link to the screen carries: the program's four values as
// the shortest decimals that read back the same ("V;A;T;O", empty before any),
// whether a script plays, and the observers' places ("X,Y;X,Y", empty: none).
EM_JS(void, page_program_state, (const char* values, int playing, const char* observers), {
  if (Module.page.programState) {
    Module.page.programState(UTF8ToString(values), playing !== 0, UTF8ToString(observers));
  }
});
// The user's recording (web/recording.js): each finished chunk of the GIF,
// which the page keeps outside the module's memory; its end; and the script
// that replays the run.
EM_JS(void, page_record_chunk, (const uint8_t* bytes, size_t size),
      { Module.page.recordChunk(HEAPU8.subarray(bytes, bytes + size)); });
EM_JS(void, page_record_stop, (), { Module.page.recordStop(); });
EM_JS(void, page_record_script, (const char* script),
      { Module.page.recordScript(UTF8ToString(script)); });
// The program's words: its title, the stem of its files, the pause's, the
// recording's and the speed's labels.
EM_JS(void, page_words, (const char* title, const char* stem, const char* paused,
                         const char* recording, const char* speed, const char* fastest), {
  if (Module.page.words) {
    Module.page.words(UTF8ToString(title), UTF8ToString(stem), UTF8ToString(paused),
                      UTF8ToString(recording), UTF8ToString(speed), UTF8ToString(fastest));
  }
});
// The observers: the readout's lines (UTF-8, one a line), and for A then B
// five numbers each: placed (0 or 1), x, y, the arrivals so far and the steady
// tone it hears in Hz (0 before two arrivals); then the animation's frame.
EM_JS(void, page_observers, (const char* lines, const int32_t* numbers, int count), {
  if (Module.page.observers) {
    Module.page.observers(UTF8ToString(lines), Array.from(HEAP32.subarray(numbers >> 2,
                                                                          (numbers >> 2) + count)));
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

// A wait sleeps in steps this long at most, so a pause takes effect at once.
constexpr double kWaitStepMs = 50;

// The browser's timers are late by a few milliseconds: an idle deadline
// closer than this is not slept for.
constexpr uint64_t kShortestSleepNs = 2'000'000;

int16_t clamp16(int v) {
  return static_cast<int16_t>(std::clamp(v, -32768, 32767));
}

// The GIF's bytes go to the page as they are finished.
class PageSink final : public ByteSink {
 public:
  bool take(const uint8_t* data, size_t size, std::string&) override {
    page_record_chunk(data, size);
    return true;
  }
};

class WebHost;
// The page's calls reach the one host of the running machine, and none once
// it has gone: the page's buttons outlive the program.
WebHost* current = nullptr;

class WebHost final : public Host {
 public:
  explicit WebHost(const ProgramWords& words) : words_(words) {}
  ~WebHost() override {
    if (current == this) current = nullptr;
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
    page_words(words_.title, words_.file_stem, words_.paused, words_.recording, words_.speed,
               words_.fastest);
    return true;
  }

  // The page keeps the last picture: what was drawn since the last present is
  // shown too (after a confirmed exit, the blacked-out window).
  // A recording still running is completed and handed to the page.
  void close() override {
    tone(0);
    if (screen_ != nullptr && screen_->any_dirty()) present(*screen_);
    if (recording_) record_stop();
    record_asked_ = stop_after_start_ = false;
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

  // The program is idle: nothing changes before the page's next event or ns,
  // so the tab sleeps until the first of them (every wake-up unwinds and
  // rewinds the program's stack). A deadline closer than the browser's timers
  // can keep comes back at once.
  void idle_until(uint64_t ns) override {
    // A recording's stop asked during its start waits for the next point of
    // input, not for the user's next event.
    if (record_asked_) return;
    const uint64_t now = now_ns();
    if (ns == UINT64_MAX) {
      page_idle(-1);
    } else if (ns > now + kShortestSleepNs) {
      page_idle(std::ceil(static_cast<double>(ns - now) / 1e6));
    } else {
      return;
    }
    last_yield_ms_ = emscripten_get_now();
  }

  void present(const Screen& screen) override {
    screen_ = &screen;
    const RowBand band =
        converter_.convert(screen, rgba_.data(), static_cast<size_t>(kScreenWidth));
    if (recording_) record_frame(machine_ns());
    if (band.empty()) return;
    page_present(reinterpret_cast<const uint8_t*>(rgba_.data()), band.first, band.end - 1);
  }

  // The page's events come in while the program yields to the browser: a poll
  // that has not yielded for a while gives the page its turn first.
  bool next_event(InputEvent& event) override {
    if (emscripten_get_now() - last_yield_ms_ >= kYieldEveryMs) sleep_ms(0);
    return queue_.pop(event);
  }

  void show_observers(const Observers& v) override {
    std::string lines;
    for (const std::string& line : readout_lines(v, kArrivalsShown)) lines += line + "\n";
    std::array<int32_t, 2 * 5 + 1> numbers{};
    for (size_t i = 0; i < v.at.size(); ++i) {
      const Observer& o = v.at[i];
      HeardInterval heard;
      const bool hears = o.placed && last_interval(o, heard);
      int32_t* n = &numbers[5 * i];
      n[0] = o.placed ? 1 : 0;
      n[1] = o.x;
      n[2] = o.y;
      n[3] = static_cast<int32_t>(std::min<size_t>(o.arrivals.size(), INT32_MAX));
      n[4] = hears ? static_cast<int32_t>(std::lround(heard_tone_hz(heard.ratio))) : 0;
    }
    numbers[10] = static_cast<int32_t>(std::min<uint32_t>(v.frame, INT32_MAX));
    // While nobody is placed, an animation's frames change nothing the page
    // shows; a placed observer's news comes every frame, and keeps its tone on.
    const bool placed = numbers[0] != 0 || numbers[5] != 0;
    const bool same = observers_shown_ && lines == shown_lines_ &&
                      std::equal(numbers.begin(), numbers.end() - 1, shown_numbers_.begin());
    if (!placed && same) return;
    observers_shown_ = true;
    shown_lines_ = lines;
    shown_numbers_ = numbers;
    page_observers(lines.c_str(), numbers.data(), static_cast<int>(numbers.size()));
  }

  // The observers' table (which 0) or the sound of observer A (1) or B (2),
  // by the machine's own writers, as they stand now; empty for an observer
  // not placed.
  const std::string& observer_file(int which) {
    file_.clear();
    if (panel() == nullptr) return file_;
    const Observers& v = panel()->observers();
    if (which == 0) {
      file_ = observer_table_csv(v);
    } else if (which >= 1 && which <= 2 && v.at[static_cast<size_t>(which - 1)].placed) {
      file_ = observer_sound_wav(v.at[static_cast<size_t>(which - 1)], v.frame_ns);
    }
    return file_;
  }

  void show_line_reading(bool reading) override { page_line_reading(reading ? 1 : 0); }

  bool records_input() const override { return true; }
  bool has_front_panel() const override { return true; }

  void set_pointer_visible(bool visible) override { page_pointer_visible(visible ? 1 : 0); }

  void tone(unsigned hz) override {
    if (hz == tone_hz_) return;
    tone_hz_ = hz;
    page_tone(hz);
  }

  void show_panel(const PanelState& state) override {
    if (state.paused != paused_) page_paused(state.paused ? 1 : 0);
    paused_ = state.paused;
    if (state.speed_changed) page_speed(state.speed);
  }

  void show_program_state(const ProgramState& state) override {
    std::string values;
    for (size_t i = 0; state.values_shown && i < state.values.size(); ++i) {
      values += (i > 0 ? ";" : "") + shortest_float_text(state.values[i]);
    }
    std::string places;
    for (size_t i = 0; panel() != nullptr && i < panel()->observers().at.size(); ++i) {
      const Observer& o = panel()->observers().at[i];
      if (!o.placed) continue;
      places += (places.empty() ? "" : ";") + std::to_string(o.x) + "," + std::to_string(o.y);
    }
    page_program_state(values.c_str(), state.script_playing ? 1 : 0, places.c_str());
  }

  // F10 in the page: a recording of gif_name asked to start, with the picture
  // last shown, or to stop; carried out at the machine's next point of input,
  // where a replay's record lines are. False while nothing has been shown yet.
  bool ask_record_start(const std::string& gif_name) {
    if (screen_ == nullptr) return false;
    gif_name_ = gif_name;
    record_asked_ = !recording_;
    return true;
  }
  // A stop asked before the start was carried out comes at the point of input
  // after it, so that the page has its GIF and script all the same.
  void ask_record_stop() {
    if (recording_) {
      record_asked_ = true;
    } else if (record_asked_) {
      stop_after_start_ = true;
    }
  }

  void input_point() override {
    if (!record_asked_) return;
    record_asked_ = false;
    if (recording_) {
      record_stop();
    } else {
      record_start();
      record_asked_ = stop_after_start_;
      stop_after_start_ = false;
    }
  }

  double machine_seconds() const {
    return recording_ ? static_cast<double>(machine_ns() - record_ns_) / 1e9 : 0;
  }
  double machine_ms() const { return static_cast<double>(machine_ns()) / 1e6; }

  const char* observer_bytes() const { return file_.data(); }

  void queue(const InputEvent& e) { queue_.push(e); }
  FrontPanel* front_panel() const { return panel(); }

 private:
  uint64_t machine_ns() const { return panel() != nullptr ? panel()->machine_time() : 0; }

  uint32_t interruptions() const { return panel() != nullptr ? panel()->interruptions() : 0; }

  void record_start() {
    recording_ = true;
    record_ns_ = machine_ns();
    recorder_.start(page_sink_, "the page's recording", converter_.shown_pixels(),
                    converter_.shown_palette(), record_ns_);
  }

  // The GIF completed, then the script of the run up to now, which records it.
  void record_stop() {
    recording_ = false;
    std::string ignored;  // the page's sink takes every byte
    recorder_.stop(machine_ns(), ignored);
    page_record_stop();
    const std::string script_name = gif_name_.substr(0, gif_name_.rfind('.')) + ".script";
    const std::string heading =
        "# " + script_name + ": a run recorded in the page. Replayed, " + "it writes " + gif_name_ +
        " again:\n#   SORGENTI_SCRIPT=" + script_name + " " + words_.file_stem + "\n";
    const std::string script =
        panel() != nullptr ? panel()->recorded_script(record_ns_, gif_name_, heading) : "";
    page_record_script(script.c_str());
  }

  // The picture as last shown, for the recording: the converter keeps its
  // indices and palette.
  void record_frame(uint64_t at_ns) {
    recorder_.add_frame(converter_.shown_pixels(), converter_.shown_palette(), at_ns);
  }

  void sleep_ms(unsigned ms) {
    emscripten_sleep(ms);
    last_yield_ms_ = emscripten_get_now();
  }

  // The readout shows each observer's last arrivals, as the window's band does.
  static constexpr size_t kArrivalsShown = 3;

  // ImageData's bytes red, green, blue, alpha.
  PresentConverter converter_{kRgbaBytes};
  std::vector<uint32_t> rgba_;
  InputQueue queue_;
  const Screen* screen_ = nullptr;  // the machine's, as last presented
  double last_yield_ms_ = 0;
  bool paused_ = false;
  unsigned tone_hz_ = 0;
  ProgramWords words_;
  bool recording_ = false;
  bool record_asked_ = false;  // a start or a stop, for the next point of input
  bool stop_after_start_ = false;
  std::string gif_name_;  // of the recording asked for
  uint64_t record_ns_ = 0;
  PageSink page_sink_;
  GifRecorder recorder_;  // after its sink, so that a recording running at the end completes
  std::string file_;      // the observers' file last asked for
  // What show_observers last handed the page.
  bool observers_shown_ = false;
  std::string shown_lines_;
  std::array<int32_t, 2 * 5 + 1> shown_numbers_{};
};

void queue(const InputEvent& e) {
  if (current != nullptr) current->queue(e);
}

}  // namespace

std::unique_ptr<Host> make_window_host(const ProgramWords& words, const WindowOptions&,
                                       std::string&) {
  auto host = std::make_unique<WebHost>(words);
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

// A named key with a character code (Enter, Backspace, Tab, Escape), as the
// keyboard's table gives them (page_keys.cpp).
EMSCRIPTEN_KEEPALIVE void sorgenti_control(int code) {
  if (code < 0 || code > 255 ||
      platform::key_by_code(platform::KeyKind::character, static_cast<uint8_t>(code)) == nullptr) {
    return;
  }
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

// While paused: one frame on, then paused again.
EMSCRIPTEN_KEEPALIVE void sorgenti_step_frame() {
  if (platform::current != nullptr && platform::current->front_panel() != nullptr) {
    platform::current->front_panel()->step_frame();
  }
}

// Where the page puts the name of the GIF it is about to record.
EMSCRIPTEN_KEEPALIVE char* sorgenti_name_buffer() {
  static char name[256];
  return name;
}

// Asks for a recording to start, of the GIF named in the name buffer; 0 while
// nothing has been shown yet.
EMSCRIPTEN_KEEPALIVE int sorgenti_record_start() {
  return platform::current != nullptr && platform::current->ask_record_start(sorgenti_name_buffer())
             ? 1
             : 0;
}

// Asks for the recording to stop: the page is handed the GIF's last chunk and
// then its script.
EMSCRIPTEN_KEEPALIVE void sorgenti_record_stop() {
  if (platform::current != nullptr) platform::current->ask_record_stop();
}

// The machine's time since the recording began.
EMSCRIPTEN_KEEPALIVE double sorgenti_record_seconds() {
  return platform::current != nullptr ? platform::current->machine_seconds() : 0;
}

// The machine's time, on the host's clock less the lateness taken up: a
// present's lag behind it is what the page's figures watch.
EMSCRIPTEN_KEEPALIVE double sorgenti_machine_ms() {
  return platform::current != nullptr ? platform::current->machine_ms() : 0;
}

// An observer placed at a screen pixel (the nearer of two moved there; outside
// the drawing panel, nothing), or all of them removed.
EMSCRIPTEN_KEEPALIVE void sorgenti_place_observer(int x, int y) {
  if (platform::current != nullptr && platform::current->front_panel() != nullptr) {
    platform::current->front_panel()->place_observer(platform::clamp16(x), platform::clamp16(y));
  }
}

EMSCRIPTEN_KEEPALIVE void sorgenti_remove_observers() {
  if (platform::current != nullptr && platform::current->front_panel() != nullptr) {
    platform::current->front_panel()->remove_observers();
  }
}

// The observers' file which (0 the table, 1 and 2 the sounds of A and B):
// its size, its bytes at sorgenti_observer_bytes until the next call.
EMSCRIPTEN_KEEPALIVE unsigned sorgenti_observer_file(int which) {
  if (platform::current == nullptr) return 0;
  return static_cast<unsigned>(platform::current->observer_file(which).size());
}

EMSCRIPTEN_KEEPALIVE const char* sorgenti_observer_bytes() {
  return platform::current != nullptr ? platform::current->observer_bytes() : "";
}

EMSCRIPTEN_KEEPALIVE void sorgenti_speed_step(int doublings) {
  if (platform::current != nullptr && platform::current->front_panel() != nullptr) {
    platform::current->front_panel()->change_speed(doublings);
  }
}

}  // extern "C"
