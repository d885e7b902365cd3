// SPDX-License-Identifier: MIT
// The screen as a whole: its size in the mode and font found at start, and the blink switch.
#include <gtest/gtest.h>

#include <vector>

#include "console/screen.h"
#include "console_fixture.h"
#include "support/case_names.h"

namespace {

// The setup holds the video mode and then the font height, where 0 selects no font of its own.
struct SizeCase {
    const char* name;
    VideoSetup setup;
    uint8_t width, height;
};

class ScreenSize : public ConsoleTest, public ::testing::WithParamInterface<SizeCase> {};

// The console is started again on the given setup, because the size is taken from the mode and
// font found at start.
TEST_P(ScreenSize, IsTheColumnsAndRowsOfTheModeAndFont) {
    StartOn(GetParam().setup);
    EXPECT_EQ(ScreenWidth(), GetParam().width);
    EXPECT_EQ(ScreenHeight(), GetParam().height);
}

// On 400 scan lines the font height gives the rows: 400 / 8 = 50, and 400 / 14 = 28 with the rest
// dropped.
INSTANTIATE_TEST_SUITE_P(Modes, ScreenSize,
                         ::testing::Values(SizeCase{"Mode3", {0x03, 0}, 80, 25},
                                           SizeCase{"Mode3Font8", {0x03, 8}, 80, 50},
                                           SizeCase{"Mode3Font14", {0x03, 14}, 80, 28},
                                           SizeCase{"Mode1", {0x01, 0}, 40, 25},
                                           SizeCase{"Mode7", {0x07, 0}, 80, 25}),
                         NameByField<&SizeCase::name>());

using BlinkSwitch = ConsoleTest;

// Both calls are BIOS function 10h, subfunction 03h, with BL 0 for bright backgrounds and 1 for
// blinking. Comparing the whole list checks their order and number, and that BH is 0.
TEST_F(BlinkSwitch, SetsAttributeBit7ToBrightBackgroundsAndBackThroughTheBios) {
    SelectBlinking(false);
    EXPECT_FALSE(emu::Pc().BlinkEnabled());
    SelectBlinking(true);
    EXPECT_TRUE(emu::Pc().BlinkEnabled());
    std::vector<uint16_t> bx;
    for (const Registers& regs : emu::Pc().InterruptCalls(0x10)) {
        EXPECT_EQ(regs.ax, 0x1003);
        bx.push_back(regs.bx);
    }
    EXPECT_EQ(bx, (std::vector<uint16_t>{0x0000, 0x0001}));
}

}  // namespace
