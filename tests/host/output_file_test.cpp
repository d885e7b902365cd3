// SPDX-License-Identifier: MIT
#include "host/cli/output_file.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// Writes text through an OutputFile on descriptor and finishes the output as the program does;
// returns the exit status and what was said on standard error.
struct Finish {
    int exitCode;
    int error;
    std::string notes;
};

Finish WriteAndFinish(int descriptor, const std::string& text, int exitCode) {
    OutputFile file(descriptor);
    std::ostream output(&file);
    output << text;
    std::ostringstream notes;
    const int finished = FinishOutput(output, file, exitCode, notes);
    return {finished, file.error(), notes.str()};
}

TEST(OutputFile, EverythingWrittenArrivesInOrderAndTheExitCodeStands) {
    std::string text;
    for (int line = 0; text.size() < 20000; ++line) text += "line " + std::to_string(line) + "\n";
    for (const int exitCode : {0, 1, 255}) {
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const Finish finish = WriteAndFinish(pipeEnds[1], text, exitCode);
        close(pipeEnds[1]);
        std::string received;
        char chunk[4096];
        for (ssize_t got; (got = read(pipeEnds[0], chunk, sizeof chunk)) > 0;) {
            received.append(chunk, got);
        }
        close(pipeEnds[0]);
        EXPECT_EQ(received, text);
        EXPECT_EQ(finish.exitCode, exitCode);
        EXPECT_EQ(finish.error, 0);
        EXPECT_EQ(finish.notes, "");
    }
}

TEST(OutputFile, AWriteThatFailsIsReportedWithItsReasonAndExitCode74) {
    // A small output fails when it is flushed at the end, a large one while it is written.
    const int full = open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    int closedEnds[2];
    ASSERT_EQ(pipe(closedEnds), 0);
    close(closedEnds[0]);
    const int closedDescriptor = closedEnds[0];
    void (*const oldHandler)(int) = signal(SIGPIPE, SIG_IGN);  // a write then answers EPIPE
    struct Case {
        const char* what;
        int descriptor;
        int error;
    };
    const Case cases[] = {
        {"full disk", full, ENOSPC},
        {"closed descriptor", closedDescriptor, EBADF},
        {"pipe without a reader", closedEnds[1], EPIPE},
    };
    for (const Case& c : cases) {
        for (const size_t size : {size_t{20}, size_t{100000}}) {
            const Finish finish = WriteAndFinish(c.descriptor, std::string(size, 'x'), 0);
            SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(size) + " bytes");
            EXPECT_EQ(finish.exitCode, kOutputErrorExit);
            EXPECT_EQ(finish.error, c.error);
            EXPECT_EQ(finish.notes,
                      std::string("textpal: cannot write the output: ") + strerror(c.error) + "\n");
        }
    }
    signal(SIGPIPE, oldHandler);
    close(closedEnds[1]);
    close(full);
}

}  // namespace
