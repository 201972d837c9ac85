#include "platform/machine/scripts/input_log.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/device/cp437.h"
#include "platform/hosts/shared/typed_text.h"
#include "platform/machine/scripts/script.h"

namespace platform {
namespace {

constexpr uint64_t kMsNs = 1'000'000;
constexpr const char* kButtons[] = {"left", "right", "middle"};

// The script line of one input; a comment for a key no line can give.
std::string line_of(const InputEvent& e) {
  using Type = InputEvent::Type;
  switch (e.type) {
    case Type::pointer_move:
      return "move " + std::to_string(e.x) + " " + std::to_string(e.y);
    case Type::button_down:
    case Type::button_up:
      return std::string(e.type == Type::button_down ? "press " : "release ") +
             kButtons[e.button < 3 ? e.button : 0];
    case Type::key:
    case Type::special_key: {
      if (const char* name = script_key_name(e)) return std::string("key ") + name;
      if (e.type == Type::key) {
        const char32_t u = cp437_to_unicode(e.code);
        const auto code = key_code_for_character(u);
        if (code && *code == e.code) {
          std::string text = "type ";
          if (u == '\\') text += '\\';
          append_utf8(text, u);
          return text;
        }
      }
      return "# a key no script line gives (" + std::to_string(e.code) + ")";
    }
    case Type::speed:
      return "speed " + speed_word(e.speed);
    case Type::quit:
      break;
  }
  return "# the machine was switched off";
}

}  // namespace

void InputLog::begin(uint64_t origin_ns, double speed) {
  origin_ns_ = origin_ns;
  first_speed_ = speed;
  entries_.clear();
}

void InputLog::note(uint64_t at_ns, const InputEvent& event) {
  entries_.push_back({at_ns, event});
}

void InputLog::note_speed(uint64_t at_ns, double speed) {
  InputEvent e;
  e.type = InputEvent::Type::speed;
  e.speed = speed;
  note(at_ns, e);
}

std::string speed_word(double speed) {
  // The fewest decimals that read back the same; the program keeps the C locale.
  char text[64];
  for (int decimals = 0; decimals <= 20; ++decimals) {
    std::snprintf(text, sizeof text, "%.*f", decimals, speed);
    if (std::strtod(text, nullptr) == speed) break;
  }
  return text;
}

std::string script_of_log(const InputLog& log, uint64_t record_ns, uint64_t stop_ns,
                          const std::string& gif_name, const std::string& heading) {
  std::string out = heading;
  // Waits are whole milliseconds from the start, so their rounding never adds up.
  uint64_t written_ms = 0;
  const auto wait_until = [&](uint64_t at_ns) {
    const uint64_t since = at_ns > log.origin_ns() ? at_ns - log.origin_ns() : 0;
    const uint64_t ms = (since + kMsNs / 2) / kMsNs;
    if (ms > written_ms) out += "wait " + std::to_string(ms - written_ms) + '\n';
    written_ms = std::max(written_ms, ms);
  };
  out += "# What brought the program to where it stood when the recording began.\n";
  if (log.first_speed() != 1) out += "speed " + speed_word(log.first_speed()) + '\n';
  bool recording = false;
  const auto begin_recording = [&] {
    wait_until(record_ns);
    out += "# The recording.\nrecord " + gif_name + '\n';
    recording = true;
  };
  for (const LoggedInput& entry : log.entries()) {
    if (entry.at_ns > stop_ns) break;
    if (!recording && entry.at_ns >= record_ns) begin_recording();
    if (entry.event.type == InputEvent::Type::quit) continue;
    wait_until(entry.at_ns);
    out += line_of(entry.event) + '\n';
  }
  if (!recording) begin_recording();
  wait_until(stop_ns);
  out += "record stop\n";
  return out;
}

}  // namespace platform
