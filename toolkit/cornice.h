// The frame of the pop-up panel and of the menu: four one-pixel rings, black,
// silver, silver, black from the outside in; the silver ones are drawn first.
#pragma once

namespace fines {

void cornice(int left, int top, int right, int bottom);

}  // namespace fines
