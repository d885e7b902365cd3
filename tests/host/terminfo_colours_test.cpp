// SPDX-License-Identifier: MIT
#include "host/terminal/terminfo_colours.h"

#include <gtest/gtest.h>

namespace {

// Against the machine's terminfo database (ncurses-base, which every Debian system has).
TEST(TerminfoColours, TheDatabasesColoursForATerminalTypeAndNothingForAnUnknownOne) {
    struct Case {
        const char* term;
        std::optional<int> colours;
    };
    const Case cases[] = {
        {"vt100", 0},
        {"xterm-mono", 0},
        {"dumb", 0},
        {"xterm", 8},
        {"linux", 8},
        {"xterm-256color", 256},
        {"no-such-terminal-type", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(TerminfoColours(c.term), c.colours) << c.term;
    // Asked again, the same answers: nothing of an earlier question stays behind.
    EXPECT_EQ(TerminfoColours("xterm-256color"), 256);
    EXPECT_EQ(TerminfoColours("vt100"), 0);
}

}  // namespace
