// What the browser host makes of the page's key events.
#pragma once

namespace platform {

// The code page 437 byte of a typed character: printable ASCII as itself, the
// control codes of Enter (13), Backspace (8), Tab (9) and Escape (27) as
// themselves, the upper half through the code page's table; -1 for anything
// else.
int cp437_from_unicode(unsigned code_point);

}  // namespace platform
