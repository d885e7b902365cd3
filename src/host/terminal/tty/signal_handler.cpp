// SPDX-License-Identifier: MIT
#include "host/terminal/tty/signal_handler.h"

void HandleSignal(int signal, void (*handler)(int)) {
    sigset_t none;
    sigemptyset(&none);
    HandleSignal(signal, handler, none);
}

void HandleSignal(int signal, void (*handler)(int), const sigset_t& held) {
    struct sigaction action = {};
    action.sa_handler = handler;
    action.sa_mask = held;
    // Without SA_RESETHAND the handler stays installed after a signal, so one call covers every
    // later one until another handler replaces it.
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}
