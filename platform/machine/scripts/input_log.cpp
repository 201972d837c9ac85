#include "platform/machine/scripts/input_log.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/device/cp437.h"
#include "platform/device/exact_decimal.h"
#include "platform/hosts/shared/typed_text.h"
#include "platform/machine/scripts/script.h"

namespace platform {
namespace {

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
    case Type::observer:
      return "observer " + std::to_string(e.x) + " " + std::to_string(e.y);
    case Type::observers_off:
      return "observer off";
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
  last_seen_ = false;
}

void InputLog::note(uint64_t at_ns, const InputEvent& event) {
  const bool move = event.type == InputEvent::Type::pointer_move;
  // Moves of one instant stay apart: the replay hands each at a poll of its own.
  if (move && !last_seen_ && !entries_.empty() &&
      entries_.back().event.type == InputEvent::Type::pointer_move &&
      entries_.back().at_ns < at_ns) {
    entries_.back() = {at_ns, event};
  } else {
    entries_.push_back({at_ns, event});
  }
  last_seen_ = false;
}

std::string speed_word(double speed) {
  // The fewest decimals that read back the same; the program keeps the C locale.
  // Every speed of the machine's range (speed_range.h) needs at most 19: its
  // 17 significant digits start at the second decimal at the slowest.
  char text[64];
  for (int decimals = 0; decimals <= 20; ++decimals) {
    std::snprintf(text, sizeof text, "%.*f", decimals, speed);
    if (exact_double(text) == speed) break;
  }
  return text;
}

namespace {

// The seconds of an `at` line: every nanosecond, so that a replay hands each
// input to the program at the poll it was handed at.
std::string instant(uint64_t since_ns) {
  char text[32];
  std::snprintf(text, sizeof text, "%llu.%09llu",
                static_cast<unsigned long long>(since_ns / 1'000'000'000),
                static_cast<unsigned long long>(since_ns % 1'000'000'000));
  return text;
}

}  // namespace

std::string script_of_log(const InputLog& log, uint64_t record_ns, uint64_t stop_ns,
                          const std::string& gif_name, const std::string& heading) {
  std::string out = heading;
  // Each line comes at the machine's time it was handed at, counted from the
  // start: an `at` line before it when that time moved on.
  bool written = false;
  uint64_t written_ns = 0;
  const auto at = [&](uint64_t at_ns) {
    const uint64_t since = at_ns > log.origin_ns() ? at_ns - log.origin_ns() : 0;
    if (written && since <= written_ns) return;
    out += "at " + instant(since) + '\n';
    written = true;
    written_ns = since;
  };
  out += "# What brought the program to where it stood when the recording began.\n";
  if (log.first_speed() != 1) out += "speed " + speed_word(log.first_speed()) + '\n';
  bool recording = false;
  const auto begin_recording = [&] {
    at(record_ns);
    out += "# The recording.\nrecord " + gif_name + '\n';
    recording = true;
  };
  for (const LoggedInput& entry : log.entries()) {
    if (entry.at_ns > stop_ns) break;
    if (!recording && entry.at_ns >= record_ns) begin_recording();
    if (entry.event.type == InputEvent::Type::quit) continue;
    at(entry.at_ns);
    out += line_of(entry.event) + '\n';
  }
  if (!recording) begin_recording();
  at(stop_ns);
  out += "record stop\n";
  return out;
}

}  // namespace platform
