// Power-on, the settings of a run and the start of the program on the host the
// environment asks for.
#include "platform/machine.h"

#include <cstdlib>
#include <iostream>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/headless_host.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/script.h"
#include "platform/setting_number.h"
#include "platform/signals.h"
#include "platform/standard_streams.h"
#include "platform/timer.h"

#ifdef SORGENTI_HAVE_DESKTOP
#include "platform/desktop_host.h"
#endif
#ifdef SORGENTI_HAVE_WEB
#include "platform/web_host.h"
#endif

namespace platform {
namespace {

std::unique_ptr<Host> host_;

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// What closegraph would do, for a program that ends without it: the terminal
// back, the host closed and its files completed.
// Returns false when the host could not complete a file.
bool shut_down() {
  console_detach();
  if (!host_) return true;
  host_->close();
  const auto* headless = dynamic_cast<const HeadlessHost*>(host_.get());
  const bool completed = headless == nullptr || !headless->file_failed();
  host_.reset();
  return completed;
}

}  // namespace

void power_on(std::unique_ptr<Host> h) {
  host_ = std::move(h);
  graphics_power_on();
  console_power_on();
  keyboard_power_on();
  mouse_driver_power_on();
  timer_power_on();
}

Host* host() {
  return host_.get();
}

Settings settings_from_environment() {
  Settings s;
  s.script = environment("SORGENTI_SCRIPT");
  s.host = environment("SORGENTI_HOST");
  if (s.host.empty()) {
    s.host = s.script.empty() ? "desktop" : "headless";
  } else if (s.host != "desktop" && s.host != "headless") {
    s.error = "SORGENTI_HOST: no host called \"" + s.host + "\" (desktop or headless)";
    s.host = s.script.empty() ? "desktop" : "headless";
  }
  const std::string speed = environment("SORGENTI_SPEED");
  if (!speed.empty()) {
    if (const std::optional<double> value = setting_number(speed, false)) {
      s.speed = *value;
    } else if (s.error.empty()) {
      s.error = "SORGENTI_SPEED: \"" + speed + "\" is not a speed (a number, 0 or more)";
    }
  }
  return s;
}

int boot(void (*program)()) {
  open_missing_standard_streams();
  const Settings settings = settings_from_environment();
  if (!settings.error.empty()) {
    std::cerr << settings.error << '\n';
    return 2;
  }

  Script script;
  if (!settings.script.empty()) {
    std::string error;
    if (!load_script(settings.script, script, error)) {
      std::cerr << error << '\n';
      return 2;
    }
  }
  // Headless with no script means no input at all: an empty script ends the run
  // at its first poll instead of spinning for ever.
  const Script* given = settings.script.empty() ? nullptr : &script;

  std::unique_ptr<Host> chosen;
  if (settings.host == "headless") {
    chosen = std::make_unique<HeadlessHost>(&script);
  } else {
#ifdef SORGENTI_HAVE_DESKTOP
    chosen = make_desktop_host(given);
#elif defined(SORGENTI_HAVE_WEB)
    (void)given;
    chosen = make_web_host();  // the browser build's window is its page
#else
    (void)given;
    std::cerr << "sorgenti-e-fronti: this build has no desktop window; "
                 "run it with SORGENTI_HOST=headless\n";
    return 1;
#endif
  }

  power_on(std::move(chosen));
  catch_signals();
  int status = 0;
  try {
    program();
  } catch (const PowerOff& off) {
    status = off.status;
  } catch (...) {
    shut_down();
    throw;
  }
  if (!shut_down() && status == 0) status = kScriptFileFailed;
  release_signals();
  return status;
}

}  // namespace platform
