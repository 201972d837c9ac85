// The graphics device's state, start-up and shutdown, viewport and colours.
#include "platform/graphics_state.h"

#include <string>

#include "platform/console.h"
#include "platform/machine.h"

namespace platform::gfx {

namespace {

std::string& host_error() {
  static std::string text;
  return text;
}

// The host's reason on one line: line ends become blanks.
std::string one_line(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

}  // namespace

}  // namespace platform::gfx

namespace platform {

void graphics_power_on() {
  gfx::state() = gfx::State{};
  gfx::host_error().clear();
  screen().power_on();
}

Viewport current_viewport() {
  return gfx::state().viewport;
}

}  // namespace platform

using platform::gfx::state;

void initgraph(int* driver, int* mode, const char* /*path: the device needs no driver files*/) {
  if (driver != nullptr && *driver == GRAPHICS_DETECT) {
    *driver = GRAPHICS_VGA;
    if (mode != nullptr) *mode = GRAPHICS_VGA_HIGH;
  }
  platform::Host* host = platform::host();
  if (host == nullptr) {
    platform::gfx::host_error() = "no host: the machine is not switched on";
    state().result = GRAPHICS_NO_HOST;
    return;
  }
  // Started already: the host stays open, the device starts afresh.
  if (!state().started) {
    std::string error;
    if (!host->open(error)) {
      platform::gfx::host_error() =
          platform::gfx::one_line(std::string(host->name()) + " host: " + error);
      state().result = GRAPHICS_NO_HOST;
      return;
    }
  }
  state() = platform::gfx::State{};
  state().started = true;
  platform::screen().power_on();
  platform::console_attach();
}

int graphresult() {
  const int code = state().result;
  state().result = GRAPHICS_OK;
  return code;
}

const char* grapherrormsg(int code) {
  switch (code) {
    case GRAPHICS_OK:
      return "No error";
    case GRAPHICS_NOT_STARTED:
      return "Graphics not started";
    case GRAPHICS_NO_HOST:
      return platform::gfx::host_error().empty() ? "No host to draw on"
                                                 : platform::gfx::host_error().c_str();
    default:
      return "Unknown graphics error";
  }
}

void closegraph() {
  if (!state().started) return;
  platform::console_detach();
  nosound();
  if (platform::Host* host = platform::host()) host->close();
  state().started = false;
}

void setviewport(int left, int top, int right, int bottom, int clip) {
  state().viewport = platform::Viewport{left, top, right, bottom, clip != 0};
  state().clip = platform::gfx::clip_of(state().viewport);
  state().view_clip = platform::gfx::view_clip_of(state().viewport, state().clip);
}

void setcolor(int colour) {
  state().colour = static_cast<uint8_t>(colour & 15);
}

int getcolor() {
  return state().colour;
}

void setfillstyle(int pattern, int colour) {
  state().fill_pattern = pattern;
  state().fill_colour = static_cast<uint8_t>(colour & 15);
}
