// A recording the user starts and stops: the GIF of what was shown, timed by
// the machine's clock, and beside it the input script that replays the run up
// to the stop (STEM.gif and STEM.script). The script brings a replay to where
// the run stood when the recording began, then records the same span.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/host.h"
#include "platform/hosts/shared/file_outputs.h"

namespace platform {

class RecordingPair {
 public:
  RecordingPair(std::function<ShownPicture()> picture, std::function<uint64_t()> clock);

  // Opens base.gif; base is a path without its extension.
  bool start(const std::string& base, std::string& error);
  // A new picture was shown.
  void shown() { gif_.shown(); }
  // Completes the GIF and writes beside it the script of the run that the
  // machine's panel gives; false with the reason, naming the file, when either
  // cannot be written. program: the command that replays it, for the heading.
  bool stop(const FrontPanel& machine, const std::string& program, std::string& error);

  bool recording() const { return gif_.recording(); }
  // A write of the GIF has failed: stop it to hear why.
  bool failing() const { return gif_.recording_failing(); }
  uint64_t started_ns() const { return started_ns_; }
  const std::string& gif_path() const { return gif_path_; }
  const std::string& script_path() const { return script_path_; }

 private:
  std::function<uint64_t()> clock_;
  FileOutputs gif_;
  std::string gif_path_, script_path_;
  uint64_t started_ns_ = 0;
};

// Writes text to path as every file of the program is written: a file that
// cannot be completed keeps its old contents where that can be done.
bool write_text_file(const std::string& path, const std::string& text, std::string& error);

}  // namespace platform
