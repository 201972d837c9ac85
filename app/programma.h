// The program frame: start-up, main loop and shutdown.
#pragma once

void programma();
