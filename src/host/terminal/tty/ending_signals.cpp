// SPDX-License-Identifier: MIT
// Ending and stopping signals: the terminal first, then the signal's own action.
#include "host/terminal/tty/ending_signals.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "host/terminal/tty/signal_handler.h"
#include "host/terminal/tty/terminal_restore.h"

namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGQUIT};

// How many SignalsDeferred alive defer each kind, and the signals noted meanwhile.
volatile sig_atomic_t deferringEnds = 0;
volatile sig_atomic_t deferringStops = 0;
volatile sig_atomic_t noted[NSIG] = {};

// The pipe that a stop noted for a StopsTakenAtWaits is marked on, so that a wait sees it.
int stopWake[2] = {-1, -1};
StopsTakenAtWaits* stopsTakenAtWaits = nullptr;

// The other handled signals wait while a handler runs: one puts the terminal back at a time.
void Catch(int signal, void (*handler)(int)) { HandleSignal(signal, handler, HandledSignals()); }

// Takes the signal's default action now, from inside its handler.
void DefaultAction(int signal) {
    HandleSignal(signal, SIG_DFL);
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
    if (signal == SIGTSTP && stopWake[1] >= 0) {
        const int savedErrno = errno;
        const char mark = 'z';
        [[maybe_unused]] const ssize_t written = write(stopWake[1], &mark, 1);  // full: marked
        errno = savedErrno;
    }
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

// Forgotten before it is closed: a handler meanwhile sees no pipe.
void CloseStopWake() {
    for (int& end : stopWake) {
        const int fd = end;
        end = -1;
        if (fd >= 0) close(fd);
    }
}

}  // namespace

void CatchEndingSignals() {
    for (int signal : kEndingSignals) Catch(signal, End);
    Catch(SIGTSTP, Stop);
}

// What is noted is cleared before the first deferral begins: a signal in between takes its
// course at once.
SignalsDeferred::SignalsDeferred(Which which) : which_(which) {
    if (deferringStops == 0) noted[SIGTSTP] = 0;
    deferringStops = deferringStops + 1;
    if (which_ != Which::kAll) return;
    if (deferringEnds == 0) {
        for (int signal : kEndingSignals) noted[signal] = 0;
    }
    deferringEnds = deferringEnds + 1;
}

SignalsDeferred::~SignalsDeferred() {
    if (which_ == Which::kAll) {
        deferringEnds = deferringEnds - 1;
        if (deferringEnds == 0) {
            for (int signal : kEndingSignals) {
                if (noted[signal]) raise(signal);
            }
        }
    }
    deferringStops = deferringStops - 1;
    if (deferringStops == 0 && noted[SIGTSTP]) {
        noted[SIGTSTP] = 0;
        raise(SIGTSTP);
    }
}

bool EndingSignalNoted() {
    for (int signal : kEndingSignals) {
        if (noted[signal]) return true;
    }
    return false;
}

bool StopNoted() { return noted[SIGTSTP] != 0; }

StopsTakenAtWaits::StopsTakenAtWaits(void (*finish)()) : finish_(finish) {
    if (pipe2(stopWake, O_NONBLOCK | O_CLOEXEC) != 0) stopWake[0] = stopWake[1] = -1;
    stops_.emplace(SignalsDeferred::Which::kStops);
    stopsTakenAtWaits = this;
}

StopsTakenAtWaits::~StopsTakenAtWaits() {
    stopsTakenAtWaits = nullptr;
    CloseStopWake();
    stops_.reset();
}

void TakeNotedStop() {
    StopsTakenAtWaits* const taker = stopsTakenAtWaits;
    if (taker == nullptr || !taker->stops_ || !StopNoted()) return;
    taker->finish_();
    CloseStopWake();
    taker->stops_.reset();  // the stop takes its course here
}

int StopWakeFd() { return stopWake[0]; }
