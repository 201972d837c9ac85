// The graphics device's state, start-up and shutdown, viewport and colours.
#include "platform/device/graphics/state.h"

#include <string>

namespace platform::gfx {
namespace {

std::string& failure_reason() {
  static std::string text;
  return text;
}

// A reason on one line: line ends become blanks.
std::string one_line(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

}  // namespace

// Nothing is dropped while the device is stopped, so that drawing then is
// reported.
void follow_clip() {
  const ViewClip& v = state().view_clip;
  circle_drop =
      state().started ? CircleDrop{v.left, v.top, v.width, v.height, v.hole_radius} : CircleDrop{};
}

}  // namespace platform::gfx

namespace platform {

void graphics_power_on() {
  gfx::state() = gfx::State{};
  gfx::follow_clip();
  gfx::failure_reason().clear();
  screen().power_on();
}

void graphics_start() {
  gfx::state() = gfx::State{};
  gfx::state().started = true;
  gfx::follow_clip();
  screen().power_on();
}

void graphics_stop() {
  gfx::state().started = false;
  gfx::follow_clip();
}

bool graphics_started() {
  return gfx::state().started;
}

void graphics_fail(int code, const std::string& reason) {
  gfx::failure_reason() = gfx::one_line(reason);
  gfx::state().result = code;
}

int graphics_take_result() {
  const int code = gfx::state().result;
  gfx::state().result = GRAPHICS_OK;
  return code;
}

const char* graphics_error_text(int code) {
  switch (code) {
    case GRAPHICS_OK:
      return "No error";
    case GRAPHICS_NOT_STARTED:
      return "Graphics not started";
    case GRAPHICS_NO_HOST:
      return gfx::failure_reason().empty() ? "No host to draw on" : gfx::failure_reason().c_str();
    default:
      return "Unknown graphics error";
  }
}

Viewport current_viewport() {
  return gfx::state().viewport;
}

}  // namespace platform

using platform::gfx::state;

void setviewport(int left, int top, int right, int bottom, int clip) {
  state().viewport = platform::Viewport{left, top, right, bottom, clip != 0};
  state().clip = platform::gfx::clip_of(state().viewport);
  state().view_clip = platform::gfx::view_clip_of(state().viewport, state().clip);
  platform::gfx::follow_clip();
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
