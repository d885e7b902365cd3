// SPDX-License-Identifier: MIT
// The main sequence: the palette is read once on every run that is not a help run, before any
// switch is carried out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "palette/palette_state.h"
#include "platform/emu/machine.h"
#include "support/program_run.h"
#include "support/video_calls.h"

namespace {

// Runs that end with exit code 1, such as "/R 16" and "/W 1 2", are among the cases because the
// palette must be read before any value is checked. Int 10h AX=1009h reads the palette registers
// and AX=1017h a block of DAC entries; each must be called exactly once, in that order.
TEST(MainSequence, ReadsThePaletteFirstOnEveryRunThatIsNoHelpRun) {
    struct RunCase {
        std::string tail;
        uint8_t exitCode;
    };
    const RunCase cases[] = {{"", 0},      {"foo", 0},    {"/T", 0},    {"/I /B", 0},
                             {"/R 1", 0},  {"/R 16", 1},  {"/W 1 2", 1}, {"/F 0", 0}};
    for (const RunCase& c : cases) {
        EXPECT_EQ(RunTextpal(c.tail), c.exitCode) << c.tail;
        const std::vector<uint16_t> services = PaletteServiceSequence();
        ASSERT_GE(services.size(), 2u) << c.tail;
        EXPECT_EQ(services[0], 0x1009) << c.tail;
        EXPECT_EQ(services[1], 0x1017) << c.tail;
        EXPECT_EQ(std::count(services.begin(), services.end(), 0x1009), 1) << c.tail;
        EXPECT_EQ(std::count(services.begin(), services.end(), 0x1017), 1) << c.tail;
        const Registers dacRead = VideoCallsWithAx(0x1017).at(0);
        // BX is the first entry and CX the number of entries, so the read covers entries 0-254 and
        // leaves out 255.
        EXPECT_EQ(dacRead.bx, 0) << c.tail;
        EXPECT_EQ(dacRead.cx, 255) << c.tail;
    }
}

// Entry e takes the three bytes from 3 * e in DacTable, so entry 2Ah starts at 126. Entries 254
// and 255 get different colours to pin down the edge of the read: 254 arrives in the copy, while
// the bytes of 255, at 765-767, stay 0. Palette register 6 is not set here, so its 14h is the
// power-on value.
TEST(MainSequence, KeepsTheAdaptersColoursInItsCopyExceptEntry255) {
    emu::Pc().PowerOn();
    emu::Pc().SetPaletteRegister(3, 0x2A);
    emu::Pc().SetDac(0x2A, {1, 2, 3});
    emu::Pc().SetDac(254, {4, 5, 6});
    emu::Pc().SetDac(255, {7, 8, 9});
    EXPECT_EQ(RunTextpalOnCurrentMachine("foo"), 0);
    EXPECT_EQ(Palette.PaletteRegisters[3], 0x2A);
    EXPECT_EQ(Palette.PaletteRegisters[6], 0x14);
    const uint8_t* dac = Palette.DacTable;
    EXPECT_EQ(std::vector<uint8_t>(dac + 3 * 0x2A, dac + 3 * 0x2A + 3),
              (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(std::vector<uint8_t>(dac + 3 * 254, dac + 3 * 254 + 3),
              (std::vector<uint8_t>{4, 5, 6}));
    EXPECT_EQ(std::vector<uint8_t>(dac + 3 * 255, dac + 3 * 255 + 3),
              (std::vector<uint8_t>{0, 0, 0}));
}

TEST(MainSequence, StartsFromZeroedPaletteStateOnEveryRun) {
    // A run that leaves entry 255 of the copy set must not leak it into the next run.
    emu::Pc().PowerOn();
    // The start-up read stops at entry 254 and would not overwrite this byte, so only clearing the
    // state at the start of the run can make it 0 again.
    Palette.DacTable[3 * 255] = 0x3F;
    EXPECT_EQ(RunTextpalOnCurrentMachine(""), 0);
    EXPECT_EQ(Palette.DacTable[3 * 255], 0);
}

}  // namespace
