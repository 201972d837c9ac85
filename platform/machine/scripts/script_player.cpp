// The input script player: the commands of a script carried out on the
// machine's time line.
#include "platform/machine/scripts/script_player.h"

#include <cstdio>
#include <string>
#include <utility>

namespace platform {
namespace {

// A frames command with nothing shown for this long cannot be satisfied: the
// screen stays still, and the run would never end.
constexpr uint64_t kStillScreenNs = 3600ull * 1'000'000'000;

}  // namespace

ScriptPlayer::ScriptPlayer(Script script, uint64_t start_ns, uint64_t start_frames,
                           bool quit_at_last_line)
    : script_(std::move(script)),
      cursor_(script_),
      start_ns_(start_ns),
      quit_at_last_line_(quit_at_last_line) {
  // The first command is reached at the start.
  advance(start_ns, start_frames);
}

void ScriptPlayer::advance(uint64_t now_ns, uint64_t frames) {
  event_index_ = 0;
  current_ = cursor_.next(read_error_);
  if (current_ == nullptr) return;
  const ScriptCommand& c = *current_;
  if (c.kind == ScriptCommand::Kind::wait) due_ns_ = now_ns + c.count * 1'000'000;
  if (c.kind == ScriptCommand::Kind::at) due_ns_ = start_ns_ + c.count;
  if (c.kind == ScriptCommand::Kind::frames) {
    due_frames_ = frames + c.count;
    frames_seen_ = frames;
    still_since_ns_ = now_ns;
  }
}

void ScriptPlayer::stop() {
  current_ = nullptr;
}

bool ScriptPlayer::fail(const ScriptCommand& command, const std::string& error, InputEvent& event) {
  return fail_with(script_.file_name + ":" + std::to_string(command.line) + ": " + error, event);
}

bool ScriptPlayer::fail_with(const std::string& line, InputEvent& event) {
  std::fputs((line + "\n").c_str(), stderr);
  stop();
  quit_status_ = kScriptFileFailed;
  quit_ = true;
  event = InputEvent{};
  event.type = InputEvent::Type::quit;
  event.status = quit_status_;
  return true;
}

bool ScriptPlayer::next_event(uint64_t now_ns, uint64_t frames_shown, const ScriptFiles& files,
                              InputEvent& event) {
  std::string error;
  while (current_ != nullptr) {
    const ScriptCommand& c = *current_;
    switch (c.kind) {
      case ScriptCommand::Kind::wait:
      case ScriptCommand::Kind::at:
        if (now_ns < due_ns_) return false;
        break;
      case ScriptCommand::Kind::frames:
        if (frames_shown >= due_frames_) break;
        if (frames_shown != frames_seen_) {
          frames_seen_ = frames_shown;
          still_since_ns_ = now_ns;
        } else if (now_ns >= still_since_ns_ && now_ns - still_since_ns_ >= kStillScreenNs) {
          return fail(c, "frames " + std::to_string(c.count) + ": no frame shown for an hour",
                      event);
        }
        return false;
      case ScriptCommand::Kind::input:
        event = c.events[event_index_++];
        if (event_index_ >= c.events.size()) advance(now_ns, frames_shown);
        return true;
      case ScriptCommand::Kind::shot:
        if (!files({FileRequest::Kind::shot, c.path}, error)) return fail(c, error, event);
        break;
      case ScriptCommand::Kind::record:
        if (!files({FileRequest::Kind::record, c.path}, error)) return fail(c, error, event);
        break;
      case ScriptCommand::Kind::record_stop:
        if (!files({FileRequest::Kind::record_stop, {}}, error)) return fail(c, error, event);
        break;
      case ScriptCommand::Kind::observer_table:
        if (!files({FileRequest::Kind::observer_table, c.path}, error))
          return fail(c, error, event);
        break;
      case ScriptCommand::Kind::speed:
        event = InputEvent{};
        event.type = InputEvent::Type::speed;
        event.speed = c.speed;
        advance(now_ns, frames_shown);
        return true;
      case ScriptCommand::Kind::pause:
        pause_reached_ = true;
        break;
      case ScriptCommand::Kind::end:
        stop();
        quit_ = true;
        continue;
    }
    advance(now_ns, frames_shown);
  }
  if (!read_error_.empty()) {
    const std::string line = std::move(read_error_);
    read_error_.clear();
    return fail_with(line, event);
  }
  // Past the last line, or after end: the machine is switched off, unless the
  // user goes on (in a window, or after a demonstration that hands over).
  if (!quit_ && (!quit_at_last_line_ || script_.hands_over)) return false;
  event = InputEvent{};
  event.type = InputEvent::Type::quit;
  event.status = quit_status_;
  return true;
}

uint64_t ScriptPlayer::due_ns(uint64_t frames_shown) const {
  if (current_ == nullptr) {
    return quit_ || !read_error_.empty() || (quit_at_last_line_ && !script_.hands_over)
               ? 0
               : UINT64_MAX;
  }
  const ScriptCommand& c = *current_;
  switch (c.kind) {
    case ScriptCommand::Kind::wait:
    case ScriptCommand::Kind::at:
      return due_ns_;
    case ScriptCommand::Kind::frames:
      if (frames_shown >= due_frames_ || frames_shown != frames_seen_) return 0;
      return still_since_ns_ > UINT64_MAX - kStillScreenNs ? UINT64_MAX
                                                           : still_since_ns_ + kStillScreenNs;
    default:
      return 0;
  }
}

bool ScriptPlayer::take_pause() {
  const bool reached = pause_reached_;
  pause_reached_ = false;
  return reached;
}

bool ScriptPlayer::user_input(const InputEvent& event) {
  if (!script_.hands_over) return false;
  if (event.type == InputEvent::Type::button_down || event.type == InputEvent::Type::key ||
      event.type == InputEvent::Type::special_key) {
    stop();
    read_error_.clear();
  }
  return finished();
}

}  // namespace platform
