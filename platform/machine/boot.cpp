#include "platform/machine/boot.h"

#include <cstdio>
#include <string>

#ifndef __EMSCRIPTEN__
#include "platform/hosts/headless/headless_host.h"
#endif
#include "platform/hosts/window_host.h"
#include "platform/machine/front_panel.h"
#include "platform/machine/observers.h"
#include "platform/machine/poll.h"
#include "platform/machine/power.h"
#include "platform/machine/scripts/demonstrations.h"
#include "platform/machine/scripts/script.h"
#include "platform/machine/settings.h"
#include "platform/machine/signals.h"
#include "platform/machine/standard_streams.h"

namespace platform {
namespace {

// One line of the reason a run cannot start, on the standard error.
void say(const std::string& line) {
  std::fputs((line + '\n').c_str(), stderr);
}

}  // namespace

int boot(void (*program)(), const ProgramWords& words, const ProgramFacts& facts) {
  open_missing_standard_streams();
  set_observer_area(facts.drawing_top_left, facts.drawing_bottom_right);
  const Settings settings = settings_from_environment();
  if (!settings.error.empty()) {
    say(settings.error);
    return 2;
  }

  Script script;
  std::string error;
  if (!settings.script.empty() && !load_script(settings.script, script, error)) {
    say(error);
    return 2;
  }
  if (!settings.lesson.empty() && !lesson_script(settings.lesson, script, error)) {
    say("SORGENTI_LESSON: " + error);
    return 2;
  }
  if (!settings.values.empty() &&
      !values_script(settings.values, facts.values_entry, facts.values_start, script, error)) {
    say("SORGENTI_VALUES: " + error);
    return 2;
  }
  const bool scripted =
      !settings.script.empty() || !settings.lesson.empty() || !settings.values.empty();

  // Replays leave the user in charge: in a window a script writes files only
  // into SORGENTI_OUTPUT; headless its files stay beside it unless that is set.
  if (!settings.output.empty()) {
    if (!place_script_files(script, settings.output, error)) {
      say(error);
      return 2;
    }
  } else if (settings.host != "headless") {
    skip_script_files(script);
  }

  std::unique_ptr<Host> chosen;
  if (settings.host == "headless") {
#ifdef __EMSCRIPTEN__
    // The page's build links only the page's host.
    say("SORGENTI_HOST: the page has no headless host");
    return 2;
#else
    // Headless with no script means no input at all: an empty script ends the
    // run at its first poll instead of spinning for ever; nor does it wait
    // for a user after a lesson.
    script.hands_over = false;
    chosen = std::make_unique<HeadlessHost>();
#endif
  } else {
    std::string why_not;
    const WindowOptions options{settings.output, settings.whole_scales};
    chosen = make_window_host(words, options, why_not);
    if (!chosen) {
      say(std::string(words.file_stem) + ": " + why_not);
      return 1;
    }
  }

  const bool headless = settings.host == "headless";
  power_on(std::move(chosen), settings.speed, facts.pixels_per_refresh);
  // Placed at the first polls, and noted there, so a recording replays with them.
  for (const ScreenPoint& p : settings.observers) front_panel().place_observer(p.x, p.y);
  // In a window the user goes on once the script's lines run out.
  if (headless || scripted) poll_play(script, headless);
  catch_signals();
  int status = 0;
#if defined(__cpp_exceptions)
  try {
    program();
  } catch (const PowerOff& off) {
    status = off.status;
  } catch (...) {
    power_down();
    throw;
  }
#else
  program();
#endif
  return end_run(status);
}

}  // namespace platform
