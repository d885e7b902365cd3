// SPDX-License-Identifier: MIT
#include "host/terminal/tty/resize_signal.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace {

volatile sig_atomic_t resized = 0;
int wakePipe[2] = {-1, -1};

// Async-signal-safe: a flag and one byte; a full pipe already says it.
void MarkResize(int) {
    const int savedErrno = errno;
    resized = 1;
    if (wakePipe[1] >= 0) {
        const char mark = 'r';
        [[maybe_unused]] const ssize_t written = write(wakePipe[1], &mark, 1);
    }
    errno = savedErrno;
}

void Handle(void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &action, nullptr);
}

}  // namespace

ResizeWatch::ResizeWatch() {
    if (pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) wakePipe[0] = wakePipe[1] = -1;
    resized = 0;
    Handle(MarkResize);
}

ResizeWatch::~ResizeWatch() {
    Handle(SIG_DFL);
    for (int& end : wakePipe) {
        if (end >= 0) close(end);
        end = -1;
    }
    resized = 0;
}

bool ResizePending() { return resized != 0; }

bool TakeResize() {
    if (resized == 0) return false;
    resized = 0;
    char marks[64];
    if (wakePipe[0] >= 0) {
        while (read(wakePipe[0], marks, sizeof marks) > 0) {
        }
    }
    return true;
}

int ResizeWakeFd() { return wakePipe[0]; }
