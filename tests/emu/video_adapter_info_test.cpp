// SPDX-License-Identifier: MIT
// The video BIOS functions that describe the adapter and the mode: 0Fh, 12h BL = 10h, 1A00h.
#include "emu_fixture.h"

namespace {

using AdapterInfo = PoweredOnPc;

struct AdapterCase {
    uint16_t modeAx;  // the mode set made first (bit 7: keep the screen)
    uint8_t page;     // made active with 05h
    uint16_t ax0F;    // 0Fh: columns, mode (bit 7 as the mode set had it)
    uint16_t bx1210;  // 12h BL = 10h: BH mono, BL memory
};

class AdapterInformation : public PoweredOnPc, public testing::WithParamInterface<AdapterCase> {};

TEST_P(AdapterInformation, DescribesTheModeThePageAndTheVga) {
    const AdapterCase& c = GetParam();
    Video(c.modeAx);
    Video(MakeWord(0x05, c.page));

    const Registers mode = Video(0x0F00, 0x00AB);
    EXPECT_EQ(mode.ax, c.ax0F);
    EXPECT_EQ(mode.bx, MakeWord(c.page, 0xAB));

    const Registers ega = Video(0x1200, 0x0010, 0xFFFF);
    EXPECT_EQ(ega.bx, c.bx1210);
    EXPECT_EQ(ega.cx, 0x0009);  // no feature bits, switches 9 as 0088h keeps them

    const Registers display = Video(0x1A00, 0xFFFF);
    EXPECT_EQ(display.ax, 0x1A1A);
    EXPECT_EQ(display.bx, 0x0008);  // VGA with colour analog display, no second one
}

INSTANTIATE_TEST_SUITE_P(Modes, AdapterInformation,
                         testing::Values(AdapterCase{0x0003, 0, 0x5003, 0x0003},
                                         AdapterCase{0x0001, 5, 0x2801, 0x0003},
                                         AdapterCase{0x0083, 2, 0x5083, 0x0003},
                                         AdapterCase{0x0007, 0, 0x5007, 0x0103},
                                         AdapterCase{0x0012, 0, 0x5012, 0x0003},
                                         AdapterCase{0x0013, 0, 0x2813, 0x0003}),
                         [](const testing::TestParamInfo<AdapterCase>& info) {
                             return "Ax" + std::to_string(info.param.modeAx) + "Page" +
                                    std::to_string(info.param.page);
                         });

TEST_F(AdapterInfo, TheScreenKeepingBitOfAModeSetLastsUntilTheNextModeSet) {
    Video(0x0083);
    EXPECT_EQ(pc.ByteAt(0x40, 0x87), 0xE0);
    Video(0x0003);
    EXPECT_EQ(pc.ByteAt(0x40, 0x87), 0x60);
    EXPECT_EQ(Video(0x0F00).ax, 0x5003);
}

TEST_F(AdapterInfo, OtherDisplayCombinationAndEgaInformationCallsChangeNoRegister) {
    const Registers set = Video(0x1A01, 0x0102);
    EXPECT_EQ(set.ax, 0x1A01);
    EXPECT_EQ(set.bx, 0x0102);
    const Registers other = Video(0x1200, 0x0020, 0x1234);
    EXPECT_EQ(other.bx, 0x0020);
    EXPECT_EQ(other.cx, 0x1234);
}

}  // namespace
