// SPDX-License-Identifier: MIT
// Switch matching, the help check and the dispatch of the switches in command-line order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "front/switches.h"
#include "platform/emu/machine.h"
#include "support/program_run.h"
#include "support/screen_text.h"
#include "support/text_convert.h"
#include "support/video_calls.h"
#include "support/case_names.h"

namespace {

// One argument tried against a switch's name and its second name. Names are given without the
// slash, and an empty secondName stands for a switch with a single name.
struct MatchCase {
    std::string argument;
    std::string name;
    std::string secondName;
    bool matches;
};

class SwitchMatching : public ::testing::TestWithParam<MatchCase> {};

TEST_P(SwitchMatching, IsASlashAndTheNameInEitherCaseExactly) {
    const MatchCase& c = GetParam();
    emu::Pc().PowerOn();
    // Starting from the opposite of the expected result makes the test fail if the body never
    // runs.
    bool matched = !c.matches;
    RunBare([&] { matched = MatchesSwitch(1, ToText(c.name), ToText(c.secondName)); },
            c.argument);
    EXPECT_EQ(matched, c.matches) << c.argument << " against " << c.name << "/" << c.secondName;
}

// The pairs "[" and "{", "@" and "`", and C4h and E4h each differ by 20h, as "A" and "a" do, so
// folding case by that bit without a range check would wrongly match them.
INSTANTIATE_TEST_SUITE_P(
    Arguments, SwitchMatching,
    ::testing::Values(MatchCase{"/t", "T", "", true}, MatchCase{"/T", "T", "", true},
                      MatchCase{"/T", "t", "", true}, MatchCase{"/?", "?", "", true},
                      MatchCase{"/TT", "T", "", false}, MatchCase{"T", "T", "", false},
                      MatchCase{"-T", "T", "", false}, MatchCase{"/?x", "?", "", false},
                      MatchCase{"?", "?", "", false}, MatchCase{"-?", "?", "", false},
                      MatchCase{"/x", "T", "X", true}, MatchCase{"/T", "W", "X", false},
                      // Only A to Z fold: "[" and "{", "@" and "`" stay different.
                      MatchCase{"/[", "{", "", false}, MatchCase{"/@", "`", "", false},
                      MatchCase{"/\xC4", "\xE4", "", false}),
    [](const testing::TestParamInfo<MatchCase>& info) {
        const MatchCase& c = info.param;
        return CaseNameOf(c.argument) + "_Against_" + CaseNameOf(c.name) +
               (c.secondName.empty() ? "" : "_Or_" + CaseNameOf(c.secondName));
    });

// The tail has one argument, so index 2 gives an empty text. That text equals an empty second
// name, whatever the first name is, but not "X". A match therefore means something only for an
// index within ArgumentCount().
TEST(SwitchMatching, PastTheLastArgumentMatchesEveryNameWithAnEmptySecondName) {
    emu::Pc().PowerOn();
    bool withEmptySecond = false;
    bool withSecond = true;
    RunBare(
        [&] {
            withEmptySecond = MatchesSwitch(2, Text("T"), Text());
            withSecond = MatchesSwitch(2, Text("T"), Text("X"));
        },
        "/W");
    EXPECT_TRUE(withEmptySecond);
    EXPECT_FALSE(withSecond);
}

// The last case holds near misses only: "/?x" is too long, "?" has no slash and "-?" has the wrong
// lead character.
TEST(SwitchPresent, FindsTheSwitchInAnyPosition) {
    struct PresentCase {
        std::string tail;
        bool present;
    };
    const PresentCase cases[] = {
        {"/?", true}, {"/T foo /?", true}, {"/? /T", true}, {"", false}, {"/?x ? -?", false}};
    for (const PresentCase& c : cases) {
        emu::Pc().PowerOn();
        bool present = !c.present;
        RunBare([&] { present = SwitchPresent(Text("?"), Text()); }, c.tail);
        EXPECT_EQ(present, c.present) << c.tail;
    }
}

// Each "/I" and "/B" makes its own call, with no merging or skipping of repeats, and the last one
// decides the state at the end. In "/R 1 /I /X /B /I" the value of "/R" and the unknown "/X" do
// not stop the later switches.
TEST(Dispatch, SetsTheBlinkSettingInCommandLineOrder) {
    struct BlinkCase {
        std::string tail;
        std::vector<uint16_t> bx;  // BX of each 1003h call: BH 0, BL 1 for blinking
        bool blinkingAtEnd;
    };
    const BlinkCase cases[] = {
        {"/I", {0x0000}, false},
        {"/B", {0x0001}, true},
        {"/I /B", {0x0000, 0x0001}, true},
        {"/b foo /i", {0x0001, 0x0000}, false},
        {"/R 1 /I /X /B /I", {0x0000, 0x0001, 0x0000}, false},
    };
    for (const BlinkCase& c : cases) {
        EXPECT_EQ(RunTextpal(c.tail), 0) << c.tail;
        std::vector<uint16_t> bx;
        for (const Registers& regs : VideoCallsWithAx(0x1003)) bx.push_back(regs.bx);
        EXPECT_EQ(bx, c.bx) << c.tail;
        EXPECT_EQ(emu::Pc().BlinkEnabled(), c.blinkingAtEnd) << c.tail;
    }
}

// Such arguments are no errors, so the exit code stays 0. The quoted "/T" is among them because
// the quotes stay part of the argument. "foo" alone also shows that the table printed for an empty
// command line does not appear when there are arguments, even if none is a switch.
TEST(Dispatch, SkipsArgumentsThatAreNoSwitchWithoutPrinting) {
    for (const std::string tail : {"foo", "/X", "/TT", "T", "-T", "/?x", "?", "\"/T\""}) {
        EXPECT_EQ(RunTextpal(tail), 0) << tail;
        for (uint8_t row = 0; row < emu::Pc().Rows(); ++row) {
            EXPECT_EQ(TrimmedRow(row), "") << tail << ", row " << int(row);
        }
    }
}

TEST(Dispatch, PrintsThePaletteTableForEachTableSwitchAndForAnEmptyCommandLine) {
    struct TableCase {
        std::string tail;
        size_t tables;
    };
    const TableCase cases[] = {{"", 1}, {"/t", 1}, {"/T", 1}, {"/T foo /t", 2}};
    for (const TableCase& c : cases) {
        EXPECT_EQ(RunTextpal(c.tail), 0) << c.tail;
        // Each table ends with the line of colour 15; earlier lines may have scrolled off.
        size_t lastLines = 0;
        // Two tables do not fit on the screen together, so last lines are counted among the rows
        // that scrolled off as well as those still visible.
        for (const auto& row : emu::Pc().RemovedRows()) {
            std::string text;
            for (const emu::Cell& cell : row) text += static_cast<char>(cell.character);
            // rfind with position 0 can match only at the start of the text, which makes this a
            // prefix test.
            if (text.rfind(" Color: 15", 0) == 0) ++lastLines;
        }
        for (uint8_t row = 0; row < emu::Pc().Rows(); ++row) {
            if (TrimmedRow(row).rfind(" Color: 15", 0) == 0) ++lastLines;
        }
        EXPECT_EQ(lastLines, c.tables) << c.tail;
    }
}

TEST(Dispatch, ValuesAreConsumedEvenWhenTheyLookLikeSwitches) {
    // "/F /T" fades with the "/T" as its speed and prints nothing.
    EXPECT_EQ(RunTextpal("/F /T"), 0);
    // Eight darkened tables and one that brings the colours back make nine DAC block writes.
    EXPECT_EQ(VideoCallsWithAx(0x1012).size(), 9u);
    EXPECT_EQ(TrimmedRow(0), "");
    // "/W 1 2 3 /B /I": "/B" is the blue value and is reported; "/I" never runs.
    EXPECT_EQ(RunTextpal("/W 1 2 3 /B /I"), 1);
    EXPECT_EQ(TrimmedRow(0), "ERROR: RGB value \"/B\" not between 0-63");
    // With neither call made, "/B" was used up as a value and the error ended the run before "/I".
    EXPECT_TRUE(VideoCallsWithAx(0x1003).empty());
}

TEST(Dispatch, AFadeSwitchAtTheEndFadesWithTheEmptyValue) {
    // "/F" with nothing after it still fades: eight darkened tables, then the colours back.
    emu::Pc().PowerOn();
    // A character at column 3, row 2 gives the fade something to clear; without it the check of
    // row 2 would pass on a screen that was never touched.
    emu::Pc().SetCellAt(3, 2, {'#', 0x07});
    EXPECT_EQ(RunTextpalOnCurrentMachine("/F"), 0);
    EXPECT_EQ(VideoCallsWithAx(0x1012).size(), 9u);
    EXPECT_EQ(TrimmedRow(2), "");
}

}  // namespace
