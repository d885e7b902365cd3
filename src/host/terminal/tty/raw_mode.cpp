// SPDX-License-Identifier: MIT
#include "host/terminal/tty/raw_mode.h"

#include "host/terminal/tty/terminal_restore.h"

RawMode::RawMode(int fd, Use use) : fd_(fd) {
    if (tcgetattr(fd_, &saved_) != 0) return;
    termios raw = saved_;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 0;
    // With VMIN and VTIME both 0 a read returns at once, with 0 bytes when nothing has come.
    raw.c_cc[VTIME] = 0;
    if (use == Use::kKeys) {
        raw.c_lflag &= static_cast<tcflag_t>(~IEXTEN);
        raw.c_iflag &= static_cast<tcflag_t>(~(ICRNL | INLCR | IGNCR | IXON | ISTRIP));
        raw.c_cc[VMIN] = 1;
    }
    // Held until the change is recorded: a signal in between would end the program with the
    // terminal still raw and nothing to put it back.
    const SignalsHeld held;
    active_ = tcsetattr(fd_, TCSANOW, &raw) == 0;
    if (active_) terminal_restore::SetModes(fd_, saved_, raw);
}

void RawMode::End() {
    if (!active_) return;
    const SignalsHeld held;
    tcsetattr(fd_, TCSANOW, &saved_);
    terminal_restore::ClearModes();
    active_ = false;
}
