// SPDX-License-Identifier: MIT
// SIGINT turned into Ctrl-Break on the emulated PC.
#include "host/terminal/tty/ctrl_break.h"

#include <signal.h>

#include "host/terminal/tty/signal_handler.h"

namespace {

// The machine the signal handler presses Ctrl-Break on; a signal handler gets no arguments.
emu::Machine* ctrlBreakTarget = nullptr;
volatile sig_atomic_t presses = 0;

void PressCtrlBreak(int) {
    presses = presses + 1;
    ctrlBreakTarget->PressCtrlBreak();
}

}  // namespace

void CatchCtrlC(emu::Machine& pc) {
    ctrlBreakTarget = &pc;
    HandleSignal(SIGINT, PressCtrlBreak);
}

uint32_t CtrlCPresses() { return static_cast<uint32_t>(presses); }
