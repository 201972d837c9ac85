// The scripts a teacher starts by name: a prepared lesson, or four values that
// are entered and set running as a user would enter them. Both play beside
// the user and hand the machine over when they run out or the user takes over.
#pragma once

#include <string>

#include "platform/machine/scripts/script.h"

namespace platform {

// The lesson called name (its file's name or its Italian one, in any case),
// without its file commands (shot, record, end): it only shows. False with a
// one-line reason for a name that is no lesson.
bool lesson_script(const std::string& name, Script& out, std::string& error);

// "V;A;T;O" (source velocity, acceleration, time between emissions, wave
// velocity): each an optional minus, digits and an optional fraction after a
// point or a comma, which is typed as a point; blanks around it allowed. The
// script presses at entry_button (the program's button that asks for the
// values), types the four values and presses at start_button (the button that
// starts the run). False with a one-line reason when values is not four such
// numbers.
bool values_script(const std::string& values, ScreenPoint entry_button, ScreenPoint start_button,
                   Script& out, std::string& error);

}  // namespace platform
