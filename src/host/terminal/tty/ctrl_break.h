// SPDX-License-Identifier: MIT
// Ctrl-C on the host is Ctrl-Break on the emulated PC.
#pragma once

#include "platform/emu/machine.h"

// From now on SIGINT presses Ctrl-Break on pc, whose program then ends through its own
// Ctrl-Break handler. pc must outlive the handler: it stays for the rest of the process.
void CatchCtrlC(emu::Machine& pc);
