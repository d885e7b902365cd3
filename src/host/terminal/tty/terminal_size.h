// SPDX-License-Identifier: MIT
// The size of a terminal in character cells.
#pragma once

struct TerminalSize {
    unsigned columns = 0;  // 0: not known
    unsigned rows = 0;     // 0: not known
    bool operator==(const TerminalSize&) const = default;
};

// The size of the terminal on fd (TIOCGWINSZ); zeros when fd is no terminal or it does not tell.
TerminalSize SizeOfTerminal(int fd);
