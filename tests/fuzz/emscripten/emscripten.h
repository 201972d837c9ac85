// The one thing a native build of the page's calls needs from emscripten's
// header: the mark that keeps an export, which a native build does not need.
#pragma once
#define EMSCRIPTEN_KEEPALIVE
