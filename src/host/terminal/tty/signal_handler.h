// SPDX-License-Identifier: MIT
// Installing a signal's handler, the one way every handler of the tty room is installed.
#pragma once

#include <signal.h>

// From now on handler (or SIG_DFL, SIG_IGN) takes signal, with SA_RESTART (a read or write it
// breaks off goes on), the signals in held waiting while it runs (none: just the signal itself).
void HandleSignal(int signal, void (*handler)(int));
void HandleSignal(int signal, void (*handler)(int), const sigset_t& held);
