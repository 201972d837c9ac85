// An input log made of any bytes, at any speeds the machine accepts, written as
// a recording's script and read back: the reader takes it, and gives the same
// inputs at the same instants, to the nanosecond, and the same speeds, to the
// bit. A key no script line gives is written as a comment and is left out, and
// a move the program did not see gives way to the move after it.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/device/cp437.h"
#include "platform/hosts/shared/typed_text.h"
#include "platform/machine/scripts/input_log.h"
#include "platform/machine/scripts/script.h"
#include "platform/machine/speed_range.h"

namespace {

using platform::InputEvent;
using Type = InputEvent::Type;

[[noreturn]] void fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "input_log_round_trip_fuzz: %s\n%s\n", what, detail.c_str());
  std::abort();
}

// The fuzzer's bytes, taken in order; zeros once they run out.
class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
  uint64_t next64() {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = v << 8 | next();
    return v;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

uint64_t bits_of(double d) {
  uint64_t b = 0;
  std::memcpy(&b, &d, sizeof b);
  return b;
}

// A speed the machine accepts: 0, one of the panel's steps, or any double of
// the range (positive doubles are ordered as their bits are).
double accepted_speed(Bytes& in) {
  const uint8_t kind = in.next();
  if (kind % 4 == 0) return 0;
  if (kind % 4 == 1) return std::ldexp(1.0, static_cast<int>(in.next() % 13) - 6);
  const uint64_t lo = bits_of(platform::kSlowestSpeed), hi = bits_of(platform::kFastestSpeed);
  const uint64_t b = lo + in.next64() % (hi - lo + 1);
  double d = 0;
  std::memcpy(&d, &b, sizeof d);
  return d;
}

// Whether the log's script gives this key again, as a key line or a typed character.
bool key_written(const InputEvent& e) {
  if (platform::script_key_name(e) != nullptr) return true;
  if (e.type != Type::key) return false;
  const auto code = platform::key_code_for_character(platform::cp437_to_unicode(e.code));
  return code && *code == e.code;
}

struct Timed {
  uint64_t since_ns;
  InputEvent event;
};

bool same(const Timed& a, const Timed& b) {
  if (a.since_ns != b.since_ns || a.event.type != b.event.type) return false;
  switch (a.event.type) {
    case Type::pointer_move:
      return a.event.x == b.event.x && a.event.y == b.event.y;
    case Type::button_down:
    case Type::button_up:
      return a.event.button == b.event.button;
    case Type::key:
    case Type::special_key:
      return a.event.code == b.event.code;
    case Type::speed:
      return bits_of(a.event.speed) == bits_of(b.event.speed);
    case Type::observer:
      return a.event.x == b.event.x && a.event.y == b.event.y;
    case Type::observers_off:
      return true;
    case Type::quit:
      break;
  }
  return false;
}

std::string describe(const Timed& t) {
  char text[96];
  std::snprintf(text, sizeof text, "%llu ns: type %d x %d y %d button %d code %d speed %.17g",
                static_cast<unsigned long long>(t.since_ns), static_cast<int>(t.event.type),
                t.event.x, t.event.y, t.event.button, t.event.code, t.event.speed);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes in(data, size);
  const uint64_t origin = in.next64() >> 8;
  const double first_speed = accepted_speed(in);
  if (!platform::speed_in_range(first_speed)) fail("a speed out of range", "");
  platform::InputLog log;
  log.begin(origin, first_speed);

  std::vector<Timed> wanted;
  uint64_t at = origin;
  bool last_move = false, last_seen = false;  // the input noted last
  uint64_t last_at = 0;
  while (!in.empty() && wanted.size() < 4096) {
    // Instants a step apart, or several inputs at one; the program sees the
    // input before when the step's top bit is set.
    const uint8_t step = in.next();
    if (step % 3 != 0) at += (step % 3 == 1) ? in.next() : in.next64() >> 24;
    if (step & 0x80) {
      log.seen();
      last_seen = true;
    }
    InputEvent e;
    switch (in.next() % 8) {
      case 0:
      case 6: {
        e.type = in.next() % 2 == 0 ? Type::pointer_move : Type::observer;
        const uint8_t x = in.next(), y = in.next(), high = in.next();
        e.x = static_cast<int16_t>(((high & 3) << 8 | x) % 640);
        e.y = static_cast<int16_t>(((high >> 2 & 1) << 8 | y) % 480);
        break;
      }
      case 1:
      case 2:
        e.type = in.next() % 2 == 0 ? Type::button_down : Type::button_up;
        e.button = static_cast<uint8_t>(in.next() % 3);
        break;
      case 3:
        e.type = Type::key;
        e.code = in.next();
        break;
      case 4:
        e.type = Type::special_key;
        e.code = in.next();
        break;
      case 7:
        e.type = Type::observers_off;
        break;
      default:
        e.type = Type::speed;
        e.speed = accepted_speed(in);
        break;
    }
    // A move after a move the program did not see, at a later instant, takes its place.
    const bool replaces = e.type == Type::pointer_move && last_move && !last_seen && last_at < at;
    log.note(at, e);
    if (replaces) {
      wanted.back() = {at - origin, e};
    } else if ((e.type != Type::key && e.type != Type::special_key) || key_written(e)) {
      wanted.push_back({at - origin, e});
    }
    last_move = e.type == Type::pointer_move;
    last_seen = false;
    last_at = at;
  }

  const std::string text = platform::script_of_log(log, origin, at, "r.gif", "# fuzz\n");
  platform::Script script;
  std::string error;
  if (!platform::parse_script(text, "r.script", script, error)) {
    fail("the script a log writes is refused", error + "\n" + text.substr(0, 4000));
  }

  // The first speed is a line before all else, unless it is the default.
  std::vector<Timed> read;
  uint64_t instant = 0;
  bool first_line = true;
  for (const platform::ScriptCommand& c : script.commands) {
    switch (c.kind) {
      case platform::ScriptCommand::Kind::at:
        instant = c.count;
        break;
      case platform::ScriptCommand::Kind::speed: {
        InputEvent e;
        e.type = Type::speed;
        e.speed = c.speed;
        if (first_line) {
          if (bits_of(c.speed) != bits_of(first_speed)) fail("the first speed", describe({0, e}));
        } else {
          read.push_back({instant, e});
        }
        break;
      }
      case platform::ScriptCommand::Kind::input:
        for (const InputEvent& e : c.events) read.push_back({instant, e});
        break;
      default:
        break;
    }
    first_line = false;
  }
  if (first_speed != 1 && (script.commands.empty() ||
                           script.commands[0].kind != platform::ScriptCommand::Kind::speed)) {
    fail("no first speed line", text.substr(0, 4000));
  }
  if (read.size() != wanted.size()) {
    fail("a different number of inputs",
         std::to_string(read.size()) + " read, " + std::to_string(wanted.size()) + " written");
  }
  for (size_t i = 0; i < read.size(); ++i) {
    if (!same(read[i], wanted[i])) {
      fail("an input read back differently", describe(wanted[i]) + "\nread " + describe(read[i]));
    }
  }
  return 0;
}
