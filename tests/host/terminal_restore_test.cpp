// SPDX-License-Identifier: MIT
// The put-back and resume texts a signal sends, and the redraw after them where the terminal
// needs one apart from the text: seen on a pipe standing for the terminal.
#include "host/terminal/tty/terminal_restore.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

int terminalOut = -1;
std::vector<std::string> textBeforeRedraws;  // what the terminal had been sent at each redraw

std::string Drain(int fd) {
    std::string text;
    char block[256];
    for (ssize_t got; (got = read(fd, block, sizeof block)) > 0;) text.append(block, got);
    return text;
}

void RecordRedraw() { textBeforeRedraws.push_back(Drain(terminalOut)); }

TEST(TerminalRestore, ATextThatSaysSomethingIsFollowedByTheRedraw) {
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_NONBLOCK), 0);
    terminalOut = ends[0];
    terminal_restore::SetRedraw(RecordRedraw);
    struct Case {
        const char* what;
        const char* putBack;
        const char* resume;
        std::vector<std::string> redrawnAfter;
    };
    const Case cases[] = {
        {"put back and resumed, each redrawn", "\x1b]P4ff0000", "\x1b]P4000055", 
         {"\x1b]P4ff0000", "\x1b]P4000055"}},
        {"nothing to put back: no redraw", "", "", {}},
    };
    for (const Case& c : cases) {
        textBeforeRedraws.clear();
        terminal_restore::SetTexts(ends[1], c.putBack, c.resume);
        terminal_restore::PutBackNow();
        Drain(ends[0]);  // the default rendition after the put-back
        terminal_restore::ResumeNow();
        terminal_restore::ClearTexts();
        EXPECT_EQ(textBeforeRedraws, c.redrawnAfter) << c.what;
        Drain(ends[0]);
    }
    terminal_restore::SetRedraw(nullptr);
    close(ends[0]);
    close(ends[1]);
}

}  // namespace
