// The window toolkit: the application window with its exit confirmation, the
// pop-up panel, the push button and the pull-down menu. Every operation that
// draws hides the mouse pointer first and shows it after.
#pragma once

#include "toolkit/finestra.h"
#include "toolkit/menu.h"
#include "toolkit/opzione.h"
#include "toolkit/sub_finestra.h"
