// SPDX-License-Identifier: MIT
#include "host/terminal/tty/resize_signal.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "host/terminal/tty/signal_handler.h"

namespace {

volatile sig_atomic_t resized = 0;
int wakePipe[2] = {-1, -1};

// Async-signal-safe: a flag and one byte; a full pipe already says it.
void MarkResize(int) {
    // The write may change errno, which the interrupted code may be about to read.
    const int savedErrno = errno;
    resized = 1;
    if (wakePipe[1] >= 0) {
        const char mark = 'r';
        [[maybe_unused]] const ssize_t written = write(wakePipe[1], &mark, 1);
    }
    errno = savedErrno;
}

}  // namespace

ResizeWatch::ResizeWatch() {
    // Non-blocking at both ends: the handler cannot hang on a full pipe, and the loop in
    // TakeResize ends once the pipe is empty.
    if (pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) wakePipe[0] = wakePipe[1] = -1;
    resized = 0;
    HandleSignal(SIGWINCH, MarkResize);
}

ResizeWatch::~ResizeWatch() {
    // The handler goes first, so that it cannot write to a descriptor already closed.
    HandleSignal(SIGWINCH, SIG_DFL);
    for (int& end : wakePipe) {
        if (end >= 0) close(end);
        end = -1;
    }
    resized = 0;
}

bool ResizePending() { return resized != 0; }

bool TakeResize() {
    if (resized == 0) return false;
    // Cleared before the pipe is emptied: a resize during the reads sets it again for the next
    // call.
    resized = 0;
    char marks[64];
    if (wakePipe[0] >= 0) {
        while (read(wakePipe[0], marks, sizeof marks) > 0) {
        }
    }
    return true;
}

int ResizeWakeFd() { return wakePipe[0]; }
