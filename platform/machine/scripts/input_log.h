// The input the machine has handed to the program, at the machine's time, and
// the speeds it ran at: what a recording's script needs to bring a replay to
// where the run stood when the recording began, and to go on as the user did.
// Of a run of pointer moves the program never saw, only the last is kept.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host.h"

namespace platform {

struct LoggedInput {
  uint64_t at_ns = 0;  // machine time
  InputEvent event;    // a speed change is a speed event
};

class InputLog {
 public:
  // The log starts at the machine's power-on, at machine time origin_ns.
  void begin(uint64_t origin_ns, double speed);
  // A pointer move replaces the move noted just before it, at an earlier
  // instant, when the program has not seen that one: the replay meets the same
  // pointer at the program's next read, and the same machine time.
  void note(uint64_t at_ns, const InputEvent& event);
  // The program has seen the input noted last: it read the pointer, or the
  // input kept a poll from idling and so held the machine's time there.
  void seen() { last_seen_ = true; }

  uint64_t origin_ns() const { return origin_ns_; }
  double first_speed() const { return first_speed_; }
  const std::vector<LoggedInput>& entries() const { return entries_; }

 private:
  uint64_t origin_ns_ = 0;
  double first_speed_ = 1;
  std::vector<LoggedInput> entries_;
  bool last_seen_ = false;
};

// The input script of a log: its input up to stop_ns, each line after an `at`
// line with the machine's time it was handed at (to the nanosecond, from the
// log's start), `speed` lines where the speed changed, and `record GIF` …
// `record stop` around the span from record_ns to stop_ns.
std::string script_of_log(const InputLog& log, uint64_t record_ns, uint64_t stop_ns,
                          const std::string& gif_name, const std::string& heading);

// A speed as a script's `speed` line writes it: the shortest decimal that
// reads back the same (0.5, 2, 0.015625).
std::string speed_word(double speed);

}  // namespace platform
