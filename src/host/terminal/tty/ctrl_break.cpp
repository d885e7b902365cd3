// SPDX-License-Identifier: MIT
// SIGINT counted and handed on.
#include "host/terminal/tty/ctrl_break.h"

#include <signal.h>

#include "host/terminal/tty/signal_handler.h"

namespace {

// What a press is handed to; a signal handler gets no arguments.
void (*pressTarget)() = nullptr;
volatile sig_atomic_t presses = 0;

void Press(int) {
    presses = presses + 1;
    pressTarget();
}

}  // namespace

void CatchCtrlC(void (*press)()) {
    pressTarget = press;
    HandleSignal(SIGINT, Press);
}

uint32_t CtrlCPresses() { return static_cast<uint32_t>(presses); }
