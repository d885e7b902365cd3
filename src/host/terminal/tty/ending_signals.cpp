// SPDX-License-Identifier: MIT
// Ending and stopping signals: the terminal first, then the signal's own action.
#include "host/terminal/tty/ending_signals.h"

#include <signal.h>

#include "host/terminal/tty/terminal_restore.h"

namespace {

void Catch(int signal, void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    // The other handled signals wait while a handler runs: one puts the terminal back at a time.
    action.sa_mask = HandledSignals();
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

// Takes the signal's default action now, from inside its handler.
void DefaultAction(int signal) {
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    raise(signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);  // delivered here
}

void End(int signal) {
    terminal_restore::PutBackNow();
    DefaultAction(signal);
}

void Stop(int signal) {
    terminal_restore::PutBackNow();
    DefaultAction(signal);  // stopped here until SIGCONT
    Catch(signal, Stop);
    terminal_restore::ResumeNow();
}

}  // namespace

void CatchEndingSignals() {
    for (int signal : {SIGTERM, SIGHUP, SIGQUIT}) Catch(signal, End);
    Catch(SIGTSTP, Stop);
}
