// The numbers of a script's commands: counts, coordinates and speeds.
#include <optional>
#include <string>

#include "platform/machine/decimal.h"
#include "platform/machine/scripts/script_reading.h"

namespace platform {

bool parse_count(const std::string& word, uint64_t& value) {
  if (word.empty() || word.size() > 10) return false;
  value = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  return value <= 0xFFFFFFFFull;
}

bool parse_speed(const std::string& word, double& value) {
  // A word of its line: the line's blanks are around it already.
  const std::optional<double> speed = decimal_value(word, DecimalForm{});
  if (speed) value = *speed;
  return speed.has_value();
}

bool parse_coordinate(const std::string& word, int limit, int16_t& value) {
  uint64_t v = 0;
  if (!parse_count(word, v) || v >= static_cast<uint64_t>(limit)) return false;
  value = static_cast<int16_t>(v);
  return true;
}

bool parse_instant(const std::string& word, uint64_t& ns) {
  const size_t point = word.find('.');
  const std::string whole = word.substr(0, point);
  const std::string fraction = point == std::string::npos ? "" : word.substr(point + 1);
  uint64_t seconds = 0;
  if (!parse_count(whole, seconds)) return false;
  if (point != std::string::npos && (fraction.empty() || fraction.size() > 9)) return false;
  uint64_t part = 0;
  for (size_t i = 0; i < 9; ++i) {
    const char c = i < fraction.size() ? fraction[i] : '0';
    if (c < '0' || c > '9') return false;
    part = part * 10 + static_cast<uint64_t>(c - '0');
  }
  ns = seconds * 1'000'000'000 + part;
  return true;
}

InputEvent key_event(InputEvent::Type type, uint8_t code) {
  InputEvent e;
  e.type = type;
  e.code = code;
  return e;
}

}  // namespace platform
