// SPDX-License-Identifier: MIT
// The put-back and resume texts a signal sends, and the redraw after them where the terminal
// needs one apart from the text: seen on a pipe standing for the terminal.
#include "host/terminal/tty/terminal_restore.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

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

// A pipe standing for a terminal whose output is stopped: its one page of buffer full but for
// `room` bytes, its writing end blocking as a terminal's is.
struct StoppedTerminal {
    int ends[2];
    explicit StoppedTerminal(size_t room) {
        EXPECT_EQ(pipe(ends), 0);
        EXPECT_EQ(fcntl(ends[1], F_SETPIPE_SZ, 4096), 4096);
        const std::string filler(4096 - room, 'x');
        EXPECT_EQ(write(ends[1], filler.data(), filler.size()), ssize_t(filler.size()));
        fcntl(ends[0], F_SETFL, O_NONBLOCK);
    }
    ~StoppedTerminal() {
        close(ends[0]);
        close(ends[1]);
    }
    std::string AfterFiller(size_t room) { return Drain(ends[0]).substr(4096 - room); }
};

TEST(TerminalRestore, ATextThatDoesNotFitIsLeftOutAndItsControlStringEnded) {
    StoppedTerminal terminal(10);
    terminal_restore::SetTexts(terminal.ends[1], "\x1b]4;1;rgb:00/00/aa\x1b\\\x1b]4;4;rgb:aa/00/00\x1b\\", "");
    terminal_restore::PutBackNow();
    terminal_restore::ClearTexts();
    // Nothing of the colours fitted; the shell's prompt is not to be swallowed by a string
    // left open, and the rendition is the default one.
    EXPECT_EQ(terminal.AfterFiller(10), "\x1b\\\x1b[0m");
    EXPECT_EQ(fcntl(terminal.ends[1], F_GETFL) & O_NONBLOCK, 0) << "the terminal left non-blocking";
}

TEST(TerminalRestore, ASignalHandlerNeverWaitsForAStoppedTerminal) {
    // In a child, which a handler that waited would leave hanging.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        StoppedTerminal terminal(0);
        terminal_restore::SetTexts(terminal.ends[1], "\x1b]P4ff0000", "\x1b]P4000055");
        terminal_restore::PutBackNow();
        terminal_restore::ResumeNow();
        _exit(0);
    }
    int status = 0;
    pid_t ended = 0;
    // A bound for the failure only: a handler that does not wait is done at once.
    for (int tries = 0; tries < 1000 && (ended = waitpid(child, &status, WNOHANG)) == 0; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (ended == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    EXPECT_EQ(ended, child) << "the put-back or the resume waited for the stopped terminal";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
