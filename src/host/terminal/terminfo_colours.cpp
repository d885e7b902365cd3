// SPDX-License-Identifier: MIT
// The terminal type's colours from terminfo: setupterm loads the type's entry, tigetnum reads
// its "colors", and the entry is freed again, so nothing of curses stays behind.
#include "host/terminal/terminfo_colours.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

std::optional<int> TerminfoColours(const char* term) {
    int error = 0;
    // With an error pointer setupterm reports instead of printing and exiting; the descriptor
    // is only where curses would look for the window size.
    if (setupterm(term, STDOUT_FILENO, &error) != OK) return std::nullopt;
    const int colours = tigetnum(const_cast<char*>("colors"));
    del_curterm(cur_term);
    // -1: the entry has no colours; -2 cannot come for a numeric capability.
    return colours > 0 ? colours : 0;
}
