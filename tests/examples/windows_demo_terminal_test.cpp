// SPDX-License-Identifier: MIT
// The windows demo run live on a terminal (as the Linux program runs it): the terminal's cursor
// takes each shape the program sets, its first included, in the terminal's own terms, and gets
// its own back.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "host/terminal/osc/osc_palette.h"
#include "host/terminal/terminal_run.h"

namespace {

// The terminal output of the demo on a terminal that told no colour, as xterm-like terminals
// or the Linux console (its descriptor is only used for tones, which a pipe refuses).
std::string RunDemo(bool linuxConsole) {
    emu::Machine& pc = emu::Pc();
    pc.PowerOn();
    pc.PushKey(0x1C0D);
    OscPalette palette{ColourTexts{}};
    const std::optional<StartColours> start = palette.ReadStartColours();
    EXPECT_TRUE(start.has_value());
    HostRun run{{}, "C:\\WINDEMO", ColourDepth::TrueColour, ""};
    run.linuxConsoleFd = linuxConsole ? STDERR_FILENO : -1;
    std::ostringstream terminal, notes;
    EXPECT_EQ(RunOnTerminal(pc, run, palette, start.value_or(StartColours{}), {80, 25}, terminal,
                            notes),
              0);
    return terminal.str();
}

// Where each piece first appears after the one before it; npos when one is missing.
size_t InOrder(const std::string& text, std::initializer_list<std::string> pieces) {
    size_t at = 0;
    for (const std::string& piece : pieces) {
        at = text.find(piece, at);
        if (at == std::string::npos) return at;
        at += piece.size();
    }
    return at;
}

TEST(WindowsDemoOnATerminal, ShowsEachCursorShapeWithDecscusrAndDectcemAndPutsTheCursorBack) {
    const std::string output = RunDemo(false);
    // The demo's first shape, an underline, is sent like every other (the terminal's own cursor
    // may be a block). DECSCUSR has no half block: the half and the full block are both one
    // block, sent once.
    const size_t end = InOrder(output, {"Cursor: underline", "\x1B[?25h\x1B[4 q",
                                        "Cursor: half block", "\x1B[?25h\x1B[2 q",
                                        "Cursor: full block", "Cursor: hidden", "\x1B[?25l",
                                        "\x1B[?25h\x1B[4 q", "\x1B[0 q\x1B[?25h"});
    ASSERT_NE(end, std::string::npos) << output;
    EXPECT_EQ(output.find("\x1B[2 q", output.find("\x1B[2 q") + 1), std::string::npos)
        << "the block once";
    // Nothing after the put-back changes the cursor again.
    EXPECT_EQ(output.find("\x1B[?25", end), std::string::npos);
}

TEST(WindowsDemoOnATerminal, UsesTheLinuxConsolesOwnCursorSizesThere) {
    const std::string output = RunDemo(true);
    EXPECT_NE(InOrder(output, {"\x1B[?25h\x1B[?2c", "\x1B[?25h\x1B[?4c", "\x1B[?25h\x1B[?6c",
                               "\x1B[?25l", "\x1B[?25h\x1B[?2c", "\x1B[?0c\x1B[?25h"}),
              std::string::npos)
        << output;
    EXPECT_EQ(output.find(" q"), std::string::npos) << "no DECSCUSR on the Linux console";
}

}  // namespace
