// SPDX-License-Identifier: MIT
#include "host/run/host_run.h"

#include <pthread.h>
#include <signal.h>

#include <gtest/gtest.h>

#include "host/fresh_pc.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/terminal/tty/ctrl_break.h"
#include "platform/emu/machine.h"

namespace {

struct Outcome {
    int exitCode;
    std::string screen;
    std::string notes;
};

Outcome RunHost(const std::vector<std::string>& arguments,
            const std::string& dosProgramPath = "C:\\BIN\\textpal") {
    std::ostringstream screen;
    std::ostringstream notes;
    const int exitCode =
        RunOnEmulatedPc(FreshPc(), {arguments, dosProgramPath, ColourDepth::None, ""}, screen, notes);
    return {exitCode, screen.str(), notes.str()};
}

TEST(HostRun, PassesTheProgramsExitCodeAndShowsWhatItPrinted) {
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        std::string screen;
    };
    const Case cases[] = {
        {{"/I"}, 0, ""},
        {{"foo", "-T"}, 0, ""},
        {{"/R", "1"}, 0, "0x00 0x00 0x2A\n"},
        {{"/r", "$f"}, 0, "0x3F 0x3F 0x3F\n"},
        {{"/R", "99"}, 1, "ERROR: Color value \"99\" not between 0-15\n"},
        {{"/W", "1", "0", "64", "0"}, 1, "ERROR: RGB value \"64\" not between 0-63\n"},
        // UTF-8 arguments reach the program in CP437 and its screen comes back in UTF-8.
        {{"/R", "é"}, 1, "ERROR: Color value \"é\" not between 0-15\n"},
        {{"/R", "€1"}, 1, "ERROR: Color value \"?1\" not between 0-15\n"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = RunHost(c.arguments);
        EXPECT_EQ(outcome.exitCode, c.exitCode) << c.screen;
        EXPECT_EQ(outcome.screen, c.screen);
        EXPECT_EQ(outcome.notes, "");
    }
}

// The screen is a transcript of the whole run: rows that scrolled off and rows that a clear (the
// end of a fade) took away come first, in the order they went, then the rows in use at the end.
// "table" stands for the 16 lines of a palette table, checked by their start.
TEST(HostRun, TheScreenShowsEverythingTheProgramShowedInOrder) {
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> lines;
    };
    const std::string red = "0x00 0x00 0x2A";  // /R 1
    const std::string green = "0x00 0x2A 0x00";  // /R 2
    const Case cases[] = {
        {{"/T", "/F", "0", "/R", "1"}, {"table", red}},
        {{"/T", "/T", "/F", "0", "/R", "1"}, {"table", "table", red}},
        {{"/T", "/T", "/T"}, {"table", "table", "table"}},
        {{"/R", "1", "/F", "0", "/R", "2"}, {red, green}},
        {{"/T", "/F", "0", "/R", "2", "/F", "0", "/R", "1"}, {"table", green, red}},
        {{"/F", "0", "/R", "1"}, {red}},
        {{"/R", "1", "/F", "0"}, {red}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> expected;
        for (const std::string& line : c.lines) {
            if (line != "table") {
                expected.push_back(line);
                continue;
            }
            for (int colour = 0; colour < 16; ++colour) {
                expected.push_back((colour < 10 ? " Color: " + std::to_string(colour) + " "
                                                : " Color: " + std::to_string(colour)));
            }
        }
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const Outcome outcome = RunHost(c.arguments);
        std::istringstream screen(outcome.screen);
        std::vector<std::string> shown;
        for (std::string line; std::getline(screen, line);) shown.push_back(line);
        ASSERT_EQ(shown.size(), expected.size()) << outcome.screen;
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].substr(0, expected[i].size()), expected[i]) << "line " << i + 1;
        }
    }
}

TEST(HostRun, TheHelpScreenNamesTheProgramAfterItsPath) {
    const Outcome outcome = RunHost({"/?"}, "C:\\work\\build\\textpal");
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_NE(outcome.screen.find("\nusage: textpal [options]\n"), std::string::npos)
        << outcome.screen;
}

TEST(HostRun, ACommandLineTooLongForDosIsCutWithANote) {
    // 40 times " /R 1" is 200 characters; the cut at 126 leaves 25 whole readings and " " of the
    // 26th.
    std::vector<std::string> arguments;
    for (int i = 0; i < 40; ++i) arguments.insert(arguments.end(), {"/R", "1"});
    const Outcome outcome = RunHost(arguments);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_NE(outcome.notes.find("126"), std::string::npos) << outcome.notes;
    EXPECT_EQ(std::count(outcome.notes.begin(), outcome.notes.end(), '\n'), 1);
    std::string readings;
    for (int i = 0; i < 25; ++i) readings += "0x00 0x00 0x2A\n";
    EXPECT_EQ(outcome.screen, readings);
}

TEST(HostRun, CtrlCDuringAFadeEndsWithExitCode255AndTheColoursFromBeforeTheFade) {
    CatchCtrlC([] { emu::Pc().PressCtrlBreak(); });
    const pthread_t runner = pthread_self();
    std::atomic<bool> ended = false;
    // Halfway through the first fade (2.6 s at speed 5), keeps pressing Ctrl-C at the running
    // program until it has ended.
    std::thread presser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1300));
        while (!ended) {
            pthread_kill(runner, SIGINT);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    const Outcome outcome = RunHost({"/F", "5", "/F", "5", "/F", "5", "/F", "5"});
    ended = true;
    presser.join();
    signal(SIGINT, SIG_DFL);
    EXPECT_EQ(outcome.exitCode, 255);
    // The DAC that the screen is shown with afterwards is the power-on DAC the fade began with.
    std::vector<emu::Rgb> after;
    for (int e = 0; e < 256; ++e) after.push_back(emu::Pc().Dac(static_cast<uint8_t>(e)));
    emu::Pc().PowerOn();
    for (int e = 0; e < 256; ++e) {
        EXPECT_EQ(after[e], emu::Pc().Dac(static_cast<uint8_t>(e))) << "DAC entry " << e;
    }
}

}  // namespace
