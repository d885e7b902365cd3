// SPDX-License-Identifier: MIT
#include "host/terminal/tty/terminal_size.h"

#include <sys/ioctl.h>

TerminalSize SizeOfTerminal(int fd) {
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) != 0) return {};
    // Columns first, as TerminalSize declares them; winsize itself holds the rows first.
    return {size.ws_col, size.ws_row};
}
