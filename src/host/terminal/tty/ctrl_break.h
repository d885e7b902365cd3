// SPDX-License-Identifier: MIT
// Ctrl-C on the host is Ctrl-Break on the emulated PC.
#pragma once

#include <stdint.h>

#include "platform/emu/machine.h"

// From now on SIGINT presses Ctrl-Break on pc, whose program then ends through its own
// Ctrl-Break handler. pc must outlive the handler: it stays for the rest of the process.
void CatchCtrlC(emu::Machine& pc);

// How many times Ctrl-C has been pressed (SIGINT) since the process started: what reads the
// terminal's answers stops at one, and one during the questions ends the run before the program.
uint32_t CtrlCPresses();
