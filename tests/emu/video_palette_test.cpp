// SPDX-License-Identifier: MIT
// The palette functions beyond the block transfers: single palette registers, overscan, all
// registers at once, single DAC entries, the pixel mask and colour paging.
#include <array>
#include <string>

#include "emu_fixture.h"

namespace {

using VideoPalette = PoweredOnPc;

TEST_F(VideoPalette, SingleRegistersAndOverscanAreSetAndReadBack) {
    Video(0x1000, 0x2A05);
    Video(0x1000, 0x7F06);  // six bits a register
    Video(0x1000, 0x1515);  // the attribute controller has no register 15h: nothing changes
    Video(0x1001, 0x2B00);
    EXPECT_EQ(pc.PaletteRegister(5), 0x2A);
    EXPECT_EQ(pc.PaletteRegister(6), 0x3F);
    EXPECT_EQ(pc.PaletteRegister(16), 0x2B);
    EXPECT_EQ(Video(0x1007, 0x0005).bx, 0x2A05);
    EXPECT_EQ(Video(0x1007, 0x0007).bx, 0x0707);
    EXPECT_EQ(Video(0x1008, 0x0033).bx, 0x2B33);
    for (uint8_t i = 0; i < 16; ++i) {
        if (i != 5 && i != 6) {
            EXPECT_EQ(pc.PaletteRegister(i), Video(0x1007, i).bx >> 8) << int(i);
        }
    }
}

// Past the 16 palette registers, 1000h and 1007h reach the attribute controller's other
// registers by index, as VGA BIOSes do: 10h mode control, 11h overscan, 12h colour plane enable,
// 13h horizontal panning, 14h colour select. There is nothing at 15h and above.
struct AttributeRegisterCase {
    uint8_t mode;
    uint8_t index;
    uint8_t afterModeSet;
};

class AttributeRegisters : public PoweredOnPc,
                           public testing::WithParamInterface<AttributeRegisterCase> {};

TEST_P(AttributeRegisters, AreReadAndWrittenByIndex) {
    const AttributeRegisterCase& c = GetParam();
    Video(c.mode);
    EXPECT_EQ(Video(0x1007, MakeWord(0x55, c.index)).bx, MakeWord(c.afterModeSet, c.index));
    Video(0x1000, MakeWord(0x02, c.index));
    EXPECT_EQ(Video(0x1007, MakeWord(0x55, c.index)).bx, MakeWord(0x02, c.index));
    if (c.index == 0x11) {
        EXPECT_EQ(pc.PaletteRegister(16), 0x02);
    }
    if (c.index == 0x10) {
        EXPECT_FALSE(pc.BlinkEnabled());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Registers, AttributeRegisters,
    testing::Values(AttributeRegisterCase{0x03, 0x10, 0x0C}, AttributeRegisterCase{0x03, 0x11, 0x00},
                    AttributeRegisterCase{0x03, 0x12, 0x0F}, AttributeRegisterCase{0x03, 0x13, 0x08},
                    AttributeRegisterCase{0x03, 0x14, 0x00}, AttributeRegisterCase{0x13, 0x10, 0x41},
                    AttributeRegisterCase{0x13, 0x13, 0x00}),
    [](const testing::TestParamInfo<AttributeRegisterCase>& info) {
        return "Mode" + std::to_string(info.param.mode) + "Register" +
               std::to_string(info.param.index);
    });

TEST_F(VideoPalette, NoAttributeRegisterPast14h) {
    std::array<uint8_t, 17> before;
    for (uint8_t i = 0; i < 17; ++i) before[i] = pc.PaletteRegister(i);
    for (uint8_t index : {0x15, 0x16, 0x20, 0xFF}) {
        EXPECT_EQ(Video(0x1007, MakeWord(0x55, index)).bx, MakeWord(0x55, index)) << int(index);
        Video(0x1000, MakeWord(0x3F, index));
    }
    for (uint8_t i = 0; i < 17; ++i) EXPECT_EQ(pc.PaletteRegister(i), before[i]) << int(i);
    EXPECT_TRUE(pc.BlinkEnabled());
    EXPECT_EQ(Video(0x1007, 0x0012).bx, 0x0F12);
    EXPECT_EQ(Video(0x1007, 0x0013).bx, 0x0813);
    EXPECT_EQ(Video(0x1007, 0x0014).bx, 0x0014);
}

TEST_F(VideoPalette, AllRegistersAreSetFrom17BytesAndReadBackAlike) {
    std::array<uint8_t, 18> table;
    for (uint8_t i = 0; i < table.size(); ++i) table[i] = static_cast<uint8_t>(0x30 - i);
    const FarAddress from = AddressOf(table.data());
    Video(0x1002, 0, 0, from.offset, from.segment);
    for (uint8_t i = 0; i < 17; ++i) EXPECT_EQ(pc.PaletteRegister(i), 0x30 - i) << int(i);

    std::array<uint8_t, 18> readBack;
    readBack.fill(0xEE);
    const FarAddress to = AddressOf(readBack.data());
    Video(0x1009, 0, 0, to.offset, to.segment);
    for (uint8_t i = 0; i < 17; ++i) EXPECT_EQ(readBack[i], table[i]) << int(i);
    EXPECT_EQ(readBack[17], 0xEE);
}

TEST_F(VideoPalette, OneDacEntryIsSetFromDhChClAndReadBackIntoThem) {
    Video(0x1010, 0x00C8, 0x4102, 0x7F99);  // red 7Fh, green 41h, blue 02h: six bits each
    EXPECT_EQ(pc.Dac(0xC8), (emu::Rgb{0x3F, 0x01, 0x02}));
    EXPECT_EQ(pc.Dac(0xC9), (emu::Rgb{0, 0, 0}));
    const Registers read = Video(0x1015, 0x00C8, 0, 0x0099);
    EXPECT_EQ(read.dx, 0x3F99);
    EXPECT_EQ(read.cx, 0x0102);
    EXPECT_EQ(Video(0x1015, 0x0007).dx, 0x2A00);
}

TEST_F(VideoPalette, PixelMaskIsSetReadAndResetByAModeSet) {
    EXPECT_EQ(Video(0x1019, 0x1200).bx, 0x12FF);
    Video(0x1018, 0x003F);
    EXPECT_EQ(Video(0x1019).bx, 0x003F);
    Video(0x0003);
    EXPECT_EQ(Video(0x1019).bx, 0x00FF);
}

// Colour paging: 1013h BL = 0 picks 4 pages of 64 (BH = 0) or 16 of 16 (BH = 1), BL = 1 selects
// a page; 101Ah reports BL = the paging and BH = the page.
struct PagingCase {
    const char* name;
    std::array<uint16_t, 3> calls;  // BX of each 1013h call, 0xFFFF for none
    uint16_t bx;                     // 101Ah
};

class ColourPaging : public PoweredOnPc, public testing::WithParamInterface<PagingCase> {};

TEST_P(ColourPaging, SelectsAndReportsThePage) {
    for (uint16_t bx : GetParam().calls) {
        if (bx != 0xFFFF) Video(0x1013, bx);
    }
    EXPECT_EQ(Video(0x101A).bx, GetParam().bx);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ColourPaging,
    testing::Values(PagingCase{"PowerOn", {0xFFFF, 0xFFFF, 0xFFFF}, 0x0000},
                    PagingCase{"Sixteen", {0x0100, 0x0301, 0xFFFF}, 0x0301},
                    PagingCase{"SixteenMasked", {0x0100, 0x1301, 0xFFFF}, 0x0301},
                    PagingCase{"Four", {0x0301, 0xFFFF, 0xFFFF}, 0x0300},
                    PagingCase{"FourMasked", {0x0701, 0xFFFF, 0xFFFF}, 0x0300},
                    PagingCase{"SixteenSeenAsFour", {0x0100, 0x0501, 0x0000}, 0x0100},
                    PagingCase{"UnknownPagingIgnored", {0x0100, 0x0200, 0xFFFF}, 0x0001}),
    [](const testing::TestParamInfo<PagingCase>& info) { return info.param.name; });

TEST_F(VideoPalette, AModeSetResetsTheColourPaging) {
    Video(0x1013, 0x0100);
    Video(0x1013, 0x0301);
    Video(0x0003);
    EXPECT_EQ(Video(0x101A).bx, 0x0000);
    EXPECT_TRUE(pc.BlinkEnabled());
}

}  // namespace
