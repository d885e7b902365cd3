// SPDX-License-Identifier: MIT
// The terminal's way back, kept where a signal handler can reach it.
#include "host/terminal/tty/terminal_restore.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include "host/shared/write_all.h"
#include "host/terminal/sgr.h"

namespace {

// Sixteen colours and two default colours in the longest form a terminal gets take well under
// this.
constexpr size_t kLongestText = 2048;

struct Text {
    char bytes[kLongestText];
    size_t size = 0;
};

// Raw modes nest: the questions' raw mode may last (answers still owed) while the program's
// keyboard sets its own. A signal puts back the modes from before the outermost; a continue
// brings back the innermost.
constexpr int kDeepestRawMode = 4;

struct Restore {
    int modesFd = -1;
    int rawDepth = 0;
    termios savedModes{};
    termios rawModes[kDeepestRawMode]{};
    int textFd = -1;
    Text putBack;
    Text resume;
    void (*redraw)() = nullptr;
};

// Changed only with the handled signals blocked, read only by their handlers.
Restore restore;

void Keep(Text& text, std::string_view from) {
    text.size = from.size() <= kLongestText ? from.size() : 0;
    memcpy(text.bytes, from.data(), text.size);
}

// A kept text to the terminal, and the redraw after it when it says anything; false when it
// could not all be written (and nothing is redrawn).
bool Send(const Text& text) {
    if (!WriteAll(restore.textFd, text.bytes, text.size)) return false;
    if (text.size > 0 && restore.redraw != nullptr) restore.redraw();
    return true;
}

// The end of a control string (ST).
constexpr char kStringTerminator[] = "\x1b\\";

// Writes text without waiting, until LeaveWaiting: the terminal's output may be stopped (Ctrl-S)
// or its buffer full, and a signal's handler is not to hang there with the ending signals held.
// What does not fit is left out; a text cut off in a control string gets its end (ST), so that
// the string does not swallow what the shell writes next.
int waitingFlags = -1;

void SendWithoutWaiting(const Text& text) {
    if (waitingFlags < 0) {
        waitingFlags = fcntl(restore.textFd, F_GETFL);
        if (waitingFlags >= 0) fcntl(restore.textFd, F_SETFL, waitingFlags | O_NONBLOCK);
    }
    if (!Send(text)) WriteAll(restore.textFd, kStringTerminator, sizeof kStringTerminator - 1);
}

void LeaveWaiting() {
    if (waitingFlags >= 0) fcntl(restore.textFd, F_SETFL, waitingFlags);
    waitingFlags = -1;
}

}  // namespace

namespace terminal_restore {

void SetModes(int fd, const termios& savedModes, const termios& rawModes) {
    if (restore.rawDepth == kDeepestRawMode) return;
    if (restore.rawDepth == 0) restore.savedModes = savedModes;
    restore.rawModes[restore.rawDepth++] = rawModes;
    restore.modesFd = fd;
}

void ClearModes() {
    if (restore.rawDepth > 0 && --restore.rawDepth == 0) restore.modesFd = -1;
}

void SetTexts(int fd, std::string_view putBack, std::string_view resume) {
    Keep(restore.putBack, putBack);
    Keep(restore.resume, resume);
    restore.textFd = fd;
}

void ClearTexts() { restore.textFd = -1; }

void SetRedraw(void (*redraw)()) { restore.redraw = redraw; }

void PutBackNow() {
    const int savedErrno = errno;
    if (restore.textFd >= 0) {
        SendWithoutWaiting(restore.putBack);
        WriteAll(restore.textFd, kDefaultRendition, sizeof kDefaultRendition - 1);
        LeaveWaiting();
    }
    // At once: waiting for the output to drain would wait for Ctrl-Q.
    if (restore.modesFd >= 0) tcsetattr(restore.modesFd, TCSANOW, &restore.savedModes);
    errno = savedErrno;
}

void ResumeNow() {
    const int savedErrno = errno;
    if (restore.textFd >= 0) {
        SendWithoutWaiting(restore.resume);
        LeaveWaiting();
    }
    if (restore.modesFd >= 0) {
        tcsetattr(restore.modesFd, TCSANOW, &restore.rawModes[restore.rawDepth - 1]);
    }
    errno = savedErrno;
}

}  // namespace terminal_restore

sigset_t HandledSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP}) sigaddset(&signals, signal);
    return signals;
}

SignalsHeld::SignalsHeld() {
    const sigset_t signals = HandledSignals();
    sigprocmask(SIG_BLOCK, &signals, &before_);
}

SignalsHeld::~SignalsHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
