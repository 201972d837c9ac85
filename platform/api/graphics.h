// The graphics calls of the program: the device's drawing operations, and its
// start-up and shutdown, which open and close the host's screen.
#pragma once

#include "platform/device/graphics/operations.h"

// Starts the device on the machine's screen; graphresult tells how it went.
void initgraph(int* driver, int* mode, const char* path);
int graphresult();
const char* grapherrormsg(int code);
// Stops the device and gives the terminal back; the host's screen closes.
void closegraph();
