// SPDX-License-Identifier: MIT
// "/R n" and "/W n r g b" on the emulated PC: what they print, what they change, and how they
// report values out of range.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/emu/machine.h"
#include "support/program_run.h"
#include "support/screen_text.h"
#include "support/video_calls.h"
#include "support/case_names.h"

namespace {

// Snapshot of all 256 DAC entries, for comparing the whole table before and after a run. The
// counter is an int because a uint8_t would wrap at 255 and the loop would never end.
std::vector<emu::Rgb> WholeDac() {
    std::vector<emu::Rgb> dac;
    for (int e = 0; e < 256; ++e) dac.push_back(emu::Pc().Dac(static_cast<uint8_t>(e)));
    return dac;
}

// A command tail and the rows it must print, counted from the top of the screen.
struct ReadCase {
    std::string tail;
    std::vector<std::string> lines;
};

class ReadCommand : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadCommand, PrintsTheColoursRedGreenAndBlueFromTheCopy) {
    const ReadCase& c = GetParam();
    EXPECT_EQ(RunTextpal(c.tail), 0);
    const uint8_t printed = static_cast<uint8_t>(c.lines.size());
    EXPECT_EQ(TrimmedRows(0, printed), c.lines);
    // The row just below the expected output must be empty, so a run that prints an extra line
    // fails too.
    EXPECT_EQ(TrimmedRow(printed), "");
}

// Hex is accepted as 0x0F, $F or Fh. The last case shows that switches act in order: the same
// colour reads 0x2A in blue before the write and 0x3F 0x00 0x01 after it.
INSTANTIATE_TEST_SUITE_P(
    Commands, ReadCommand,
    ::testing::Values(ReadCase{"/R 1", {"0x00 0x00 0x2A"}}, ReadCase{"/r 6", {"0x2A 0x15 0x00"}},
                      ReadCase{"/R 0x0F", {"0x3F 0x3F 0x3F"}}, ReadCase{"/R $F", {"0x3F 0x3F 0x3F"}},
                      ReadCase{"/R Fh", {"0x3F 0x3F 0x3F"}},
                      ReadCase{"/W 1 63 0 0 /R 1", {"0x3F 0x00 0x00"}},
                      ReadCase{"/R 1 /W 1 $3F 0x0 1h /R 1", {"0x00 0x00 0x2A", "0x3F 0x00 0x01"}}),
    NameByField<&ReadCase::tail>());

TEST(ReadCommand, ShowsTheValuesReadAtStartNotTheAdaptersLater) {
    // Colours 1 and 2 share DAC entry 1: writing colour 2 changes what colour 1 reads.
    emu::Pc().PowerOn();
    emu::Pc().SetPaletteRegister(2, 1);
    EXPECT_EQ(RunTextpalOnCurrentMachine("/W 2 1 2 3 /R 1"), 0);
    EXPECT_EQ(TrimmedRow(0), "0x01 0x02 0x03");
    EXPECT_EQ(emu::Pc().Dac(1), (emu::Rgb{1, 2, 3}));
}

TEST(WriteCommand, ChangesTheEntryOfTheColourAndWritesEntries0To254) {
    emu::Pc().PowerOn();
    // Colour 5 now points at entry 0x40, so a write that used the colour number as the DAC index
    // would change entry 5 and fail the comparison.
    emu::Pc().SetPaletteRegister(5, 0x40);
    emu::Pc().SetDac(255, {9, 9, 9});
    // Taken after the set-up and altered in one place only, so a change to any other entry shows
    // up, including 255, which was given its own value above.
    std::vector<emu::Rgb> expected = WholeDac();
    expected[0x40] = {63, 10, 1};
    EXPECT_EQ(RunTextpalOnCurrentMachine("/W 5 63 10 1"), 0);
    EXPECT_EQ(WholeDac(), expected);
    const std::vector<Registers> writes = VideoCallsWithAx(0x1012);
    ASSERT_EQ(writes.size(), 1u);
    // BX is the first entry and CX the count: 255 entries from 0 end at 254, which is why entry
    // 255 keeps 9, 9, 9.
    EXPECT_EQ(writes[0].bx, 0);
    EXPECT_EQ(writes[0].cx, 255);
    EXPECT_EQ(TrimmedRow(0), "");
}

struct RangeCase {
    std::string tail;
    std::string errorLine;
};

class RangeError : public ::testing::TestWithParam<RangeCase> {};

TEST_P(RangeError, ReportsTheFirstValueOutOfRangeAndChangesNothing) {
    const RangeCase& c = GetParam();
    emu::Pc().PowerOn();
    const std::vector<emu::Rgb> before = WholeDac();
    EXPECT_EQ(RunTextpalOnCurrentMachine(c.tail), 1);
    // The empty second row proves that only one error is printed, even where several values are
    // wrong.
    EXPECT_EQ(TrimmedRows(0, 2), (std::vector<std::string>{c.errorLine, ""}));
    EXPECT_EQ(WholeDac(), before);
    // An unchanged DAC is not enough: rewriting the same table would pass that check, so no block
    // write may be made at all.
    EXPECT_TRUE(VideoCallsWithAx(0x1012).empty());
}

// The colour is checked before the RGB values, so "/W 16 99 99 99" names 16. A missing value is
// reported as empty text, a following switch is taken as the value, and the message quotes the
// text as typed: $40, not 64.
INSTANTIATE_TEST_SUITE_P(
    Values, RangeError,
    ::testing::Values(
        RangeCase{"/R 16", "ERROR: Color value \"16\" not between 0-15"},
        RangeCase{"/R -1", "ERROR: Color value \"-1\" not between 0-15"},
        RangeCase{"/R x", "ERROR: Color value \"x\" not between 0-15"},
        RangeCase{"/R 0x10", "ERROR: Color value \"0x10\" not between 0-15"},
        RangeCase{"/R", "ERROR: Color value \"\" not between 0-15"},
        RangeCase{"/R /T", "ERROR: Color value \"/T\" not between 0-15"},
        RangeCase{"/W 16 99 99 99", "ERROR: Color value \"16\" not between 0-15"},
        RangeCase{"/W 1 64 0 0", "ERROR: RGB value \"64\" not between 0-63"},
        RangeCase{"/W 1 0 64 0", "ERROR: RGB value \"64\" not between 0-63"},
        RangeCase{"/W 1 0 0 64", "ERROR: RGB value \"64\" not between 0-63"},
        RangeCase{"/W 1 0 0 $40", "ERROR: RGB value \"$40\" not between 0-63"},
        RangeCase{"/W 1 63 0", "ERROR: RGB value \"\" not between 0-63"},
        RangeCase{"/W 1 2", "ERROR: RGB value \"\" not between 0-63"},
        RangeCase{"/W 1 2 3 /T", "ERROR: RGB value \"/T\" not between 0-63"},
        RangeCase{"/W", "ERROR: Color value \"\" not between 0-15"},
        RangeCase{"/R 16 /W 1 63 0 0", "ERROR: Color value \"16\" not between 0-15"}),
    NameByField<&RangeCase::tail>());

TEST(RangeError, LeavesWhatEarlierSwitchesDidAndStopsTheRest) {
    emu::Pc().PowerOn();
    EXPECT_EQ(RunTextpalOnCurrentMachine("/W 1 63 0 0 /R 99 /W 2 0 0 0 /T"), 1);
    EXPECT_EQ(emu::Pc().Dac(1), (emu::Rgb{63, 0, 0}));
    // Still the power-on green, so the /W after the failing /R did not run.
    EXPECT_EQ(emu::Pc().Dac(2), (emu::Rgb{0, 42, 0}));
    EXPECT_EQ(TrimmedRows(0, 2),
              (std::vector<std::string>{"ERROR: Color value \"99\" not between 0-15", ""}));
}

}  // namespace
