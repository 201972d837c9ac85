#include "platform/machine/input.h"

#include <optional>

#include "platform/device/keyboard.h"
#include "platform/machine/observers.h"
#include "platform/machine/scripts/input_log.h"
#include "platform/machine/scripts/script_player.h"

namespace platform {
namespace {

struct Input {
  std::optional<ScriptPlayer> player;
  InputLog log;
  bool logged = false;
};

Input input_;

// A user who types a decimal comma while the program reads a value means a
// point, which is all the program's reading takes. A script types what it says.
void read_users_comma_as_point(InputEvent& event) {
  if (event.type == InputEvent::Type::key && event.code == ',' && keyboard_line_reading()) {
    event.code = '.';
  }
}

}  // namespace

void input_power_on(uint64_t now_ns, double speed, bool logged) {
  input_.player.reset();
  input_.log.begin(now_ns, speed);
  input_.logged = logged;
}

void play_script(const Script& script, uint64_t now_ns, uint64_t frames, bool quit_at_last_line) {
  input_.player.emplace(script, now_ns, frames, quit_at_last_line);
}

bool script_playing() {
  return input_.player && !input_.player->finished();
}

bool next_input(Host& host, uint64_t now_ns, uint64_t frames, InputEvent& event) {
  if (host.next_event(event)) {
    read_users_comma_as_point(event);
    if (input_.player && input_.player->user_input(event)) input_.player.reset();
  } else {
    const auto files = [&host](FileRequest request, std::string& error) {
      if (request.kind == FileRequest::Kind::observer_table) request.observers = &observers();
      return host.write_file(request, error);
    };
    if (!input_.player || !input_.player->next_event(now_ns, frames, files, event)) return false;
    // The system's pointer, where the host has one, follows the script's.
    if (event.type == InputEvent::Type::pointer_move) host.move_pointer(event.x, event.y);
  }
  note_input(now_ns, event);
  return true;
}

bool take_script_pause() {
  return input_.player && input_.player->take_pause();
}

void note_input(uint64_t now_ns, const InputEvent& event) {
  if (input_.logged) input_.log.note(now_ns, event);
}

void input_seen() {
  if (input_.logged) input_.log.seen();
}

uint64_t script_due_ns(uint64_t frames) {
  return input_.player ? input_.player->due_ns(frames) : UINT64_MAX;
}

std::string script_of_input(uint64_t from_ns, uint64_t to_ns, const std::string& gif_name,
                            const std::string& heading) {
  return script_of_log(input_.log, from_ns, to_ns, gif_name, heading);
}

}  // namespace platform
