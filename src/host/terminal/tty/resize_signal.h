// SPDX-License-Identifier: MIT
// SIGWINCH, the terminal's size changed: its handler only marks it (a flag, and a byte into a
// pipe that a wait can watch); the run takes the mark in its normal flow and draws again.
#pragma once

#include "host/terminal/tty/terminal_size.h"

// While a ResizeWatch lives, SIGWINCH marks a resize; before and after, the signal is ignored as
// by default. One at a time.
class ResizeWatch {
public:
    ResizeWatch();
    ~ResizeWatch();
    ResizeWatch(const ResizeWatch&) = delete;
    ResizeWatch& operator=(const ResizeWatch&) = delete;
};

// Whether a resize is marked; cheap enough to ask at every step of the program.
bool ResizePending();
// Takes the mark (and empties the pipe): true when a resize came since the last call.
bool TakeResize();
// Readable while a resize is marked (for poll); -1 when no ResizeWatch lives.
int ResizeWakeFd();
