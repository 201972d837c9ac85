#include "platform/machine/poll.h"

#include <algorithm>
#include <array>

#include "platform/device/keyboard.h"
#include "platform/device/mouse_driver.h"
#include "platform/device/screen.h"
#include "platform/host.h"
#include "platform/machine/clock.h"
#include "platform/machine/front_panel.h"
#include "platform/machine/input.h"
#include "platform/machine/observers.h"
#include "platform/machine/power.h"
#include "platform/machine/program_state.h"
#include "platform/machine/signals.h"

namespace platform {
namespace {

// The program reads its devices one at a time, and every read polls: after an
// event, the reads that follow must see it before the host sleeps until its
// next one. So this many idle polls after an event wait one step only.
constexpr int kLooksAfterInput = 8;

// Where the observers stand: a link to the screen carries them.
struct ObserverPlace {
  bool placed = false;
  int16_t x = 0, y = 0;
  bool operator!=(const ObserverPlace& o) const {
    return placed != o.placed || x != o.x || y != o.y;
  }
};
using ObserverPlaces = std::array<ObserverPlace, 2>;

struct Poll {
  uint64_t origin = 0;  // the machine's time at power-on: the refreshes count from it
  uint64_t frames = 0;
  uint64_t next_present = 0;
  uint64_t step_end = 0;  // a step of one frame while paused runs to here; 0: none
  int looks_since_input = kLooksAfterInput;
  bool pointer_known = false;
  bool pointer_visible = false;
  bool line_reading = false;
  uint32_t observers_shown = 0;
  uint32_t values_shown = 0;  // program_values_changes() as last shown
  bool script_playing = false;
  ObserverPlaces observer_places{};  // as last shown with the program's state
};

Poll poll_;

// The first refresh after t, counted from power-on.
uint64_t refresh_after(uint64_t t) {
  return poll_.origin + ((t - poll_.origin) / kRefreshNs + 1) * kRefreshNs;
}

// Shows the screen when it changed and the refresh it belongs to is due.
void present_if_due(Host& h) {
  Screen& s = screen();
  if (!s.any_dirty()) return;
  const uint64_t now = emulated_ns();
  if (now < poll_.next_present) return;
  h.present(s);
  s.clear_dirty();
  ++poll_.frames;
  poll_.next_present = refresh_after(now);
}

ObserverPlaces observer_places() {
  ObserverPlaces places;
  for (size_t i = 0; i < places.size(); ++i) {
    const Observer& o = observers().at[i];
    if (o.placed) places[i] = {true, o.x, o.y};
  }
  return places;
}

// What the machine shows the host besides the screen: the pointer, whether
// the program reads a typed line, the observers, and the program's state for
// a link to what is on the screen.
void update_host(Host& h) {
  const bool visible = mouse_driver_pointer_visible();
  if (!poll_.pointer_known || visible != poll_.pointer_visible) {
    poll_.pointer_known = true;
    poll_.pointer_visible = visible;
    h.set_pointer_visible(visible);
  }
  if (keyboard_line_reading() != poll_.line_reading) {
    poll_.line_reading = !poll_.line_reading;
    h.show_line_reading(poll_.line_reading);
  }
  if (observers().changes != poll_.observers_shown) {
    poll_.observers_shown = observers().changes;
    h.show_observers(observers());
  }
  const ObserverPlaces places = observer_places();
  if (program_values_changes() != poll_.values_shown || script_playing() != poll_.script_playing ||
      places[0] != poll_.observer_places[0] || places[1] != poll_.observer_places[1]) {
    poll_.values_shown = program_values_changes();
    poll_.script_playing = script_playing();
    poll_.observer_places = places;
    ProgramState state = program_values();
    state.script_playing = poll_.script_playing;
    h.show_program_state(state);
  }
}

// A signal or the panel's power button switches the machine off.
void check_power() {
  if (const int sig = caught_signal(); sig != 0) switch_off(128 + sig);
  if (const int status = front_panel().power_off_status(); status >= 0) switch_off(status);
}

void dispatch(const InputEvent& e) {
  switch (e.type) {
    case InputEvent::Type::pointer_move:
      mouse_driver_move(e.x, e.y);
      break;
    case InputEvent::Type::button_down:
    case InputEvent::Type::button_up:
      mouse_driver_button(e.button, e.type == InputEvent::Type::button_down);
      break;
    case InputEvent::Type::key:
      keyboard_push(e.code);
      break;
    case InputEvent::Type::special_key:
      keyboard_push_special(e.code);
      break;
    case InputEvent::Type::quit:
      switch_off(e.status);
    case InputEvent::Type::speed:
      front_panel().set_speed(e.speed);
      break;
    case InputEvent::Type::observer:
      observers_place(e.x, e.y);
      break;
    case InputEvent::Type::observers_off:
      observers_remove();
      break;
  }
}

// Observers are the machine's, not the program's input: an observer placed
// or removed is carried out as it comes, and the poll still takes one event
// for the program after it. A replay, which meets the same events at the same
// poll, places them at the same moment of the program's run.
bool is_observers_event(const InputEvent& e) {
  return e.type == InputEvent::Type::observer || e.type == InputEvent::Type::observers_off;
}

// Nothing moves while paused: the host keeps its screen and its keys alive,
// and input other than the panel's waits with the host. The machine's time
// stands still meanwhile, at the poll's point of input. A step lets it run on
// to the next refresh, which shows what was drawn by then, and holds it again.
// With place_observers, observers are placed and removed meanwhile, where the
// paused picture shows them best, and shown at once. True when any was.
bool hold_while_paused(Host& h, bool place_observers) {
  front_panel().apply_pause();
  check_power();
  if (!front_panel().paused()) {
    poll_.step_end = 0;
    return false;
  }
  if (emulated_ns() < poll_.step_end) return false;
  poll_.step_end = 0;
  // The host shows the machine as it stands, the last frame's observers too.
  update_host(h);
  bool placed = false;
  while (front_panel().paused()) {
    if (front_panel().take_step()) {
      poll_.step_end = refresh_after(emulated_ns());
      break;
    }
    h.idle_until(UINT64_MAX);
    h.input_point();
    front_panel().apply_pause();
    check_power();
    for (InputEvent e; place_observers && front_panel().take_observer_request(e);) {
      note_input(emulated_ns(), e);
      dispatch(e);
      placed = true;
    }
    update_host(h);
  }
  clock_resume(h);
  return placed;
}

// At most one input event for the program: the panel's new speed, else the
// user's or the script's, after the observers placed or removed before it.
// True when anything came.
bool take_event(Host& h) {
  h.input_point();
  bool came = hold_while_paused(h, true);
  for (;;) {
    InputEvent e;
    bool taken = true;
    if (front_panel().take_speed_change(e.speed)) {
      e.type = InputEvent::Type::speed;
      note_input(emulated_ns(), e);
    } else if (front_panel().take_observer_request(e)) {
      note_input(emulated_ns(), e);
    } else {
      taken = next_input(h, emulated_ns(), poll_.frames, e);
    }
    // A script's pause holds the machine where its line is met, before what
    // follows it, for a person to resume; a host without a panel goes on.
    // Observers placed meanwhile come before the poll's event, so they wait
    // for the next poll when it has one already.
    if (take_script_pause() && h.has_front_panel()) {
      front_panel().pause();
      came = hold_while_paused(h, !taken) || came;
    }
    if (!taken) break;
    came = true;
    poll_.looks_since_input = 0;
    dispatch(e);
    if (!is_observers_event(e)) break;
  }
  if (came) poll_.looks_since_input = 0;
  return came;
}

// The machine's time at which the next thing is due while nothing else
// happens: a frame waiting for its refresh, the script's next line, the end
// of a step while paused.
uint64_t next_due(uint64_t end) {
  uint64_t due = std::min(end, script_due_ns(poll_.frames));
  if (screen().any_dirty()) due = std::min(due, poll_.next_present);
  if (poll_.step_end != 0) due = std::min(due, poll_.step_end);
  return due;
}

// Nothing changed: the machine's time moves on by idle steps until something
// is due, and the host waits for its input meanwhile. The reads right after an
// event keep to one step.
void idle_poll(Host& h) {
  uint64_t due = next_due(UINT64_MAX);
  if (poll_.looks_since_input < kLooksAfterInput) {
    ++poll_.looks_since_input;
    due = emulated_ns();
  }
  idle(h, due);
}

}  // namespace

void poll_power_on() {
  poll_ = Poll{};
  poll_.observers_shown = observers().changes;
  poll_.values_shown = program_values_changes();
  // The refreshes fall at the same moments of every run, whatever the host's
  // clock read at power-on.
  poll_.origin = poll_.next_present = emulated_ns();
}

void poll_play(const Script& script, bool quit_at_last_line) {
  play_script(script, emulated_ns(), poll_.frames, quit_at_last_line);
}

void poll_point() {
  Host* h = host();
  if (h == nullptr) return;
  const bool drew = charge_pixels();
  // The first picture is shown as soon as it is drawn: the start-up's drawing
  // is charged to the machine's time, but the host need not wait it out first.
  // The present falls at the same machine time either way.
  if (poll_.frames == 0) present_if_due(*h);
  catch_up(*h);
  present_if_due(*h);
  const bool input = take_event(*h);
  update_host(*h);
  // An event where the poll would have idled holds the machine's time: all
  // the program does next comes a step earlier than without it, so the
  // program has seen it, whatever the event, and the input log keeps it.
  if (input && !drew) input_seen();
  // Nothing changed: the host idles, the program never sleeps.
  if (!drew && !input) idle_poll(*h);
}

void wait_ms(uint32_t ms) {
  Host* h = host();
  if (h == nullptr) return;
  charge_pixels();
  catch_up(*h);
  const uint64_t end = emulated_ns() + static_cast<uint64_t>(ms) * kIdleNs;
  // The delay passes in steps of at most a millisecond, so frames are shown and
  // input reaches the devices meanwhile.
  for (;;) {
    present_if_due(*h);
    const bool input = take_event(*h);
    update_host(*h);
    const uint64_t now = emulated_ns();
    if (now >= end) break;
    // After an event the next may be waiting: one step. Else the host waits
    // for its input until the next thing is due, as an idle poll does.
    if (input) {
      advance_to(*h, end - now > kIdleNs ? now + kIdleNs : end);
    } else {
      idle(*h, next_due(end));
    }
  }
  catch_up(*h);
}

uint64_t frames_shown() {
  return poll_.frames;
}

}  // namespace platform
