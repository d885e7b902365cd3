// SPDX-License-Identifier: MIT
// Ctrl-C on the host (SIGINT): counted, and handed to what the program makes of it (Ctrl-Break
// on the emulated PC).
#pragma once

#include <stdint.h>

// From now on SIGINT counts a press and calls press from its handler, which must therefore be
// async-signal-safe (the emulated PC's PressCtrlBreak: its program then ends through its own
// Ctrl-Break handler).
void CatchCtrlC(void (*press)());

// How many times Ctrl-C has been pressed (SIGINT) since the process started: what reads the
// terminal's answers stops at one, and one during the questions ends the run before the program.
uint32_t CtrlCPresses();
