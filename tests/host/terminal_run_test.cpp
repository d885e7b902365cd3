// SPDX-License-Identifier: MIT
// A whole run in terminal mode: the program's colours start from the terminal's, and what it
// does to them and to its screen reaches the terminal.
#include "host/terminal/terminal_run.h"

#include <gtest/gtest.h>

#include "host/fresh_pc.h"
#include "host/terminal/input/terminal_keyboard.h"
#include "host/terminal/osc/osc_palette.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Outcome {
    int exitCode;
    std::string terminal;
};

// Runs on a fresh emulated PC with a terminal that answered colours as given.
int RunWithAnswers(const HostRun& run, const ColourTexts& answers, std::ostream& terminal,
                   std::ostream& notes) {
    OscPalette palette(answers);
    const std::optional<StartColours> start = palette.ReadStartColours();
    EXPECT_TRUE(start.has_value());
    return RunOnTerminal(FreshPc(), run, palette, start.value_or(StartColours{}), {80, 25}, terminal,
                         notes);
}

Outcome RunTerminal(const std::vector<std::string>& arguments, const ColourTexts& colours) {
    std::ostringstream terminal;
    std::ostringstream notes;
    const int exitCode = RunWithAnswers({arguments, "C:\\TEXTPAL", ColourDepth::TrueColour, ""},
                                        colours, terminal, notes);
    return {exitCode, terminal.str()};
}

ColourTexts BlueAnswered() {
    ColourTexts colours;
    colours.slots[4] = "rgb:1111/2222/eeee";
    return colours;
}

ColourTexts BlueAndDefaultsAnswered() {
    ColourTexts colours = BlueAnswered();
    colours.foreground = "rgb:d0d0/d0d0/d0d0";
    colours.background = "rgb:1818/1818/1818";
    return colours;
}

bool Has(const std::string& text, const std::string& piece) {
    return text.find(piece) != std::string::npos;
}

// A key typed while the program starts, before any key question of its own (here a program
// that never asks): at the program's first platform call the terminal is raw already, and the
// key, taken in by the terminal, is not echoed.
struct TypedAtStart {
    int master = -1, slave = -1;
    bool typed = false;
    bool rawAtFirstCall = false;
};
TypedAtStart typedAtStart;

void TypeAKeyAtTheFirstPlatformCall() {
    TypedAtStart& t = typedAtStart;
    if (t.typed) return;
    t.typed = true;
    termios now{};
    tcgetattr(t.slave, &now);
    t.rawAtFirstCall = (now.c_lflag & (ICANON | ECHO)) == 0;
    if (write(t.master, "q", 1) != 1) return;
    // Until the terminal has taken the key in (raw: at once; in line mode never, without a line
    // end: then the generous limit).
    pollfd taken{t.slave, POLLIN, 0};
    poll(&taken, 1, 5000);
}

TEST(RunOnTerminal, TheKeyboardsTerminalIsRawFromTheStartSoNothingTypedIsEchoed) {
    TypedAtStart& t = typedAtStart;
    ASSERT_EQ(openpty(&t.master, &t.slave, nullptr, nullptr, nullptr), 0);
    {
        TerminalKeyboard keyboard(t.slave);
        HostRun run{{"/R", "1"}, "C:\\TEXTPAL", ColourDepth::TrueColour, ""};
        run.keyboard = &keyboard;
        std::ostringstream terminal, notes;
        OscPalette palette(BlueAnswered());
        const std::optional<StartColours> start = palette.ReadStartColours();
        ASSERT_TRUE(start.has_value());
        emu::Machine& pc = FreshPc();
        pc.WatchPlatformCalls(TypeAKeyAtTheFirstPlatformCall);
        EXPECT_EQ(RunOnTerminal(pc, run, palette, *start, {80, 25}, terminal, notes), 0);
        pc.WatchPlatformCalls(nullptr);
    }
    EXPECT_TRUE(t.typed);
    EXPECT_TRUE(t.rawAtFirstCall);
    fcntl(t.master, F_SETFL, O_NONBLOCK);
    char echoed[16];
    EXPECT_LE(read(t.master, echoed, sizeof echoed), 0) << "the key was echoed";
    termios after{};
    tcgetattr(t.slave, &after);
    EXPECT_TRUE(after.c_lflag & ECHO) << "the modes are put back at the end";
    close(t.master);
    close(t.slave);
}

TEST(RunOnTerminal, ReadsTheTerminalsColourAndSetsItOnTheTerminal) {
    const Outcome read = RunTerminal({"/R", "1"}, BlueAnswered());
    EXPECT_EQ(read.exitCode, 0);
    EXPECT_TRUE(Has(read.terminal, "0x04 0x08 0x3B")) << read.terminal;
    EXPECT_FALSE(Has(read.terminal, "\x1b]4;")) << "no colour changed: " << read.terminal;

    const Outcome write = RunTerminal({"/W", "1", "63", "0", "0", "/R", "1"}, BlueAnswered());
    EXPECT_EQ(write.exitCode, 0);
    EXPECT_TRUE(Has(write.terminal, "\x1b]4;4;rgb:ff/00/00\x1b\\")) << write.terminal;
    EXPECT_TRUE(Has(write.terminal, "0x3F 0x00 0x00")) << write.terminal;
    EXPECT_FALSE(Has(write.terminal, "\x1b]10;")) << "no fade: " << write.terminal;
}

TEST(RunOnTerminal, AFadeDarkensClearsAndGivesTheColoursBack) {
    const Outcome fade = RunTerminal({"/F", "0", "/R", "1"}, BlueAndDefaultsAnswered());
    EXPECT_EQ(fade.exitCode, 0);
    const size_t darkest = fade.terminal.find("\x1b]4;4;rgb:00/00/00\x1b\\");
    const size_t clear = fade.terminal.find("\x1b[2J");
    const size_t back = fade.terminal.rfind("\x1b]4;4;rgb:1111/2222/eeee\x1b\\");
    const size_t shown = fade.terminal.find("0x04 0x08 0x3B");
    ASSERT_NE(darkest, std::string::npos) << fade.terminal;
    ASSERT_NE(clear, std::string::npos) << fade.terminal;
    ASSERT_NE(back, std::string::npos) << fade.terminal;
    ASSERT_NE(shown, std::string::npos) << fade.terminal;
    EXPECT_LT(darkest, clear);
    EXPECT_LT(clear, back);
    EXPECT_LT(back, shown);
    EXPECT_TRUE(Has(fade.terminal, "\x1b]10;rgb:00/00/00\x1b\\")) << "default colours darkened";
    EXPECT_TRUE(Has(fade.terminal, "\x1b]10;rgb:d0d0/d0d0/d0d0\x1b\\\x1b]11;rgb:1818/1818/1818\x1b\\"))
        << "default colours back in the terminal's words";
}

// xterm shows a colour change on what it has drawn only when more output follows: every run of
// colour sequences is followed at once by a NUL, which terminals pass over.
TEST(RunOnTerminal, EveryColourChangeIsFollowedByAByteThatMakesTheTerminalDrawIt) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"/W", "1", "63", "0", "0"}, {"/F", "0"}}) {
        const Outcome run = RunTerminal(arguments, BlueAnswered());
        size_t changes = 0;
        for (size_t at = run.terminal.find("\x1b]"); at != std::string::npos;
             at = run.terminal.find("\x1b]", at + 1)) {
            const size_t end = run.terminal.find("\x1b\\", at);
            ASSERT_NE(end, std::string::npos) << run.terminal;
            const std::string after = run.terminal.substr(end + 2, 2);
            EXPECT_TRUE(after == "\x1b]" || (!after.empty() && after[0] == '\0'))
                << arguments[0] << ": " << run.terminal.substr(at, end + 2 - at) << " is followed by "
                << testing::PrintToString(after);
            ++changes;
        }
        EXPECT_GT(changes, 0u) << arguments[0];
    }
}

TEST(RunOnTerminal, WritesThePictureOfTheScreenWhenAskedAndSaysWhenItCannot) {
    const std::string picture =
        testing::TempDir() + "textpal-terminal-" + std::to_string(getpid()) + ".png";
    std::ostringstream terminal;
    std::ostringstream notes;
    unlink(picture.c_str());
    EXPECT_EQ(RunWithAnswers({{"/R", "1"}, "C:\\TEXTPAL", ColourDepth::TrueColour, picture},
                             ColourTexts{}, terminal, notes),
              0);
    std::ifstream written(picture, std::ios::binary);
    std::string signature(8, '\0');
    written.read(signature.data(), 8);
    EXPECT_EQ(signature, "\x89PNG\r\n\x1a\n");
    unlink(picture.c_str());

    EXPECT_EQ(RunWithAnswers({{"/R", "1"}, "C:\\TEXTPAL", ColourDepth::TrueColour,
                              "/nonexistent-folder/out.png"},
                             ColourTexts{}, terminal, notes),
              kPictureNotWrittenExit);
    EXPECT_TRUE(Has(notes.str(), "cannot write /nonexistent-folder/out.png")) << notes.str();
}

}  // namespace
