// SPDX-License-Identifier: MIT
// The terminal's way back, kept where a signal handler can reach it.
#include "host/terminal/tty/terminal_restore.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include "host/terminal/sgr.h"
#include "host/terminal/tty/write_all.h"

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
};

// Changed only with the handled signals blocked, read only by their handlers.
Restore restore;

void Keep(Text& text, std::string_view from) {
    text.size = from.size() <= kLongestText ? from.size() : 0;
    memcpy(text.bytes, from.data(), text.size);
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

void PutBackNow() {
    const int savedErrno = errno;
    if (restore.textFd >= 0) {
        // Without waiting: the terminal's output may be stopped (Ctrl-S), and the signal is to
        // end the run now. What does not fit in the terminal's buffer is left out.
        const int flags = fcntl(restore.textFd, F_GETFL);
        if (flags >= 0) fcntl(restore.textFd, F_SETFL, flags | O_NONBLOCK);
        if (WriteAll(restore.textFd, restore.putBack.bytes, restore.putBack.size)) {
            WriteAll(restore.textFd, kDefaultRendition, sizeof kDefaultRendition - 1);
        }
        if (flags >= 0) fcntl(restore.textFd, F_SETFL, flags);
    }
    // At once: waiting for the output to drain would wait for Ctrl-Q.
    if (restore.modesFd >= 0) tcsetattr(restore.modesFd, TCSANOW, &restore.savedModes);
    errno = savedErrno;
}

void ResumeNow() {
    const int savedErrno = errno;
    if (restore.textFd >= 0) WriteAll(restore.textFd, restore.resume.bytes, restore.resume.size);
    if (restore.modesFd >= 0) tcsetattr(restore.modesFd, TCSADRAIN, &restore.rawModes[restore.rawDepth - 1]);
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
