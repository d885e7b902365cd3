// SPDX-License-Identifier: MIT
// Ending and stopping signals: the terminal first, then the signal's own action.
#include "host/terminal/tty/ending_signals.h"

#include <signal.h>

#include "host/terminal/tty/terminal_restore.h"

namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGQUIT};

// What the SignalsDeferred alive defer, how many live, and the signals noted meanwhile.
volatile sig_atomic_t deferringEnds = 0;
volatile sig_atomic_t deferringStops = 0;
int deferrals = 0;
volatile sig_atomic_t noted[NSIG] = {};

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

// Whether the handler is to note the signal only.
bool Deferred(int signal) {
    if (!(signal == SIGTSTP ? deferringStops : deferringEnds)) return false;
    noted[signal] = 1;
    return true;
}

void End(int signal) {
    if (Deferred(signal)) return;
    terminal_restore::PutBackNow();
    DefaultAction(signal);
}

void Stop(int signal) {
    if (Deferred(signal)) return;
    terminal_restore::PutBackNow();
    DefaultAction(signal);  // stopped here until SIGCONT
    Catch(signal, Stop);
    terminal_restore::ResumeNow();
}

}  // namespace

void CatchEndingSignals() {
    for (int signal : kEndingSignals) Catch(signal, End);
    Catch(SIGTSTP, Stop);
}

SignalsDeferred::SignalsDeferred(Which which)
    : endsBefore_(deferringEnds != 0), stopsBefore_(deferringStops != 0) {
    if (deferrals++ == 0) {
        for (volatile sig_atomic_t& signal : noted) signal = 0;
    }
    deferringStops = 1;
    if (which == Which::kAll) deferringEnds = 1;
}

SignalsDeferred::~SignalsDeferred() {
    deferringEnds = endsBefore_;
    deferringStops = stopsBefore_;
    if (--deferrals > 0) return;
    for (int signal : kEndingSignals) {
        if (noted[signal]) raise(signal);
    }
    if (noted[SIGTSTP]) raise(SIGTSTP);
}

bool EndingSignalNoted() {
    for (int signal : kEndingSignals) {
        if (noted[signal]) return true;
    }
    return false;
}

bool StopNoted() { return noted[SIGTSTP] != 0; }
