// SPDX-License-Identifier: MIT
// The help screen: 17 lines, the program's file name in the usage line, nothing else done.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/emu/machine.h"
#include "support/program_run.h"
#include "support/screen_text.h"
#include "support/video_calls.h"
#include "support/case_names.h"

namespace {

// The expected rows from the top of the screen, without trailing blanks. Only the fourth depends
// on the run. The empty last entry stands for a line the program really prints, which is why the
// cursor is expected on row 17 and not 16.
std::vector<std::string> HelpScreen(const std::string& usageLine) {
    return {
        "DAV Ivoz Irer Uzerevi Vuzevuz 0.10 (beta)",
        "(c) 2021 textpal developers",
        "",
        usageLine,
        "",
        "    /?          Display help and exit",
        "",
        "    /T          Display color palette table",
        "",
        "    /I          Enable background intensity",
        "    /B          Enable blinking text",
        "",
        "    /R n        Read color palette n (0-15)",
        "    /W n r g b  Write color palette n (0-15). r, g and b (0-63)",
        "",
        "    /F n        Fade to black and clear screen, with n (0-5) step slow down",
        "",
    };
}

struct HelpCase {
    std::string path;
    uint8_t dosMajor;
    std::string usageLine;
};

class HelpScreenTest : public ::testing::TestWithParam<HelpCase> {};

// The path and the DOS version are set after PowerOn() and before the run, since the usage line
// depends on both. Rows 0-16 must hold the help and the 8 rows below it nothing, which covers the
// whole 25-row screen.
TEST_P(HelpScreenTest, ShowsSeventeenLinesWithTheProgramsFileName) {
    const HelpCase& c = GetParam();
    emu::Pc().PowerOn();
    emu::Pc().SetProgramPath(c.path);
    emu::Pc().SetDosMajorVersion(c.dosMajor);
    EXPECT_EQ(RunTextpalOnCurrentMachine("/?"), 0);
    EXPECT_EQ(TrimmedRows(0, 17), HelpScreen(c.usageLine));
    EXPECT_EQ(TrimmedRows(17, 8), std::vector<std::string>(8, ""));
    // The cursor ends at the start of the row after the last empty line.
    EXPECT_EQ(emu::Pc().CursorPosition(0), 17 << 8);
}

// The file name is what follows the last backslash, or the whole path when there is none. With an
// empty name, after a trailing backslash, for an empty path or under DOS 2, both blanks around it
// stay.
INSTANTIATE_TEST_SUITE_P(
    Paths, HelpScreenTest,
    ::testing::Values(HelpCase{"C:\\UTIL\\SAMPLE.EXE", 5, "usage: SAMPLE.EXE [options]"},
                      HelpCase{"C:\\A\\B\\C\\textpal.com", 5, "usage: textpal.com [options]"},
                      HelpCase{"TEXTPAL.COM", 5, "usage: TEXTPAL.COM [options]"},
                      HelpCase{"C:\\UTIL\\", 5, "usage:  [options]"},
                      HelpCase{"", 5, "usage:  [options]"},
                      HelpCase{"C:\\UTIL\\SAMPLE.EXE", 2, "usage:  [options]"}),
    [](const testing::TestParamInfo<HelpCase>& info) {
        // The DOS version is part of the name because two cases share the path C:\UTIL\SAMPLE.EXE,
        // and GoogleTest needs each name in a suite to be unique.
        return CaseNameOf(info.param.path) + "_Dos" + std::to_string(info.param.dosMajor);
    });

// The help switch wins from any position: a valid "/W" before or after it writes nothing, and the
// out-of-range "/R 99" does not turn the exit code into 1. Even the palette read that starts other
// runs is left out, so no palette service is called at all.
TEST(HelpRun, DoesNothingElseWhereverTheHelpSwitchStands) {
    for (const std::string tail : {"/?", "/W 1 63 0 0 /?", "/? /W 1 63 0 0", "/B /? /R 99"}) {
        emu::Pc().PowerOn();
        const emu::Rgb colour1 = emu::Pc().Dac(1);
        EXPECT_EQ(RunTextpalOnCurrentMachine(tail), 0) << tail;
        EXPECT_EQ(PaletteServiceSequence(), std::vector<uint16_t>{}) << tail;
        EXPECT_EQ(emu::Pc().Dac(1), colour1) << tail;
        EXPECT_EQ(TrimmedRow(0), "DAV Ivoz Irer Uzerevi Vuzevuz 0.10 (beta)") << tail;
    }
}

}  // namespace
