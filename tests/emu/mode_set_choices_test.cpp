// SPDX-License-Identifier: MIT
// What a program chooses for the mode sets after it (int 10h AH = 12h): the scan lines of the
// text modes (BL = 30h), from which a mode set takes its character height and font and a ROM
// font load its rows, and whether a mode set loads the palette (BL = 31h); and the switch of the
// processor's access to video memory (BL = 32h).
#include <string>
#include <vector>

#include "emu_fixture.h"

namespace {

using ScanLines = PoweredOnPc;

constexpr uint8_t kSelect200 = 0, kSelect350 = 1, kSelect400 = 2;

Registers SelectScanLines(uint8_t selection) { return Video(0x1200 | selection, 0x0030); }

struct ScanLineCase {
    uint8_t selection;
    uint8_t mode;
    uint16_t fontLoad;  // AX of a ROM font load after the mode set, or 0
    uint8_t vgaFlags;   // 0089h
    uint8_t characterHeight;
    uint8_t rows;
    uint16_t pageSize;
    uint16_t fontLoaded;  // height of the font in the character generator
};

// "Lines350Mode3Font8": the lines, the mode, and the font loaded after it.
std::string NameOf(const ScanLineCase& c) {
    constexpr const char* kLines[] = {"Lines200", "Lines350", "Lines400"};
    return std::string(kLines[c.selection]) + "Mode" + std::to_string(c.mode) +
           (c.fontLoad != 0 ? "Font" + std::to_string(c.fontLoaded) : "");
}

class ScanLineModeSet : public PoweredOnPc, public testing::WithParamInterface<ScanLineCase> {};

TEST_P(ScanLineModeSet, GivesTheCharacterHeightFontRowsAndPageSizeOfTheSelectedLines) {
    const ScanLineCase& c = GetParam();
    EXPECT_EQ(LowByte(SelectScanLines(c.selection).ax), 0x12);
    EXPECT_EQ(pc.ByteAt(0x40, 0x89), c.vgaFlags);

    Video(c.mode);
    if (c.fontLoad != 0) Video(c.fontLoad);

    EXPECT_EQ(pc.CharacterHeight(), c.characterHeight);
    EXPECT_EQ(pc.LoadedFont().height, c.fontLoaded);
    EXPECT_EQ(pc.Rows(), c.rows);
    EXPECT_EQ(pc.WordAt(0x40, 0x4C), c.pageSize);
    // The BIOS keeps the cursor shape in the lines of the 8-line cell, whatever the font.
    EXPECT_EQ(pc.CursorShape(), 0x0607);
    Registers font = Video(0x1130);
    EXPECT_EQ(font.cx, c.characterHeight);
    EXPECT_EQ(LowByte(font.dx), c.rows - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Selections, ScanLineModeSet,
    testing::Values(
        ScanLineCase{kSelect350, 0x03, 0, 0x41, 14, 25, 0x1000, 14},
        // 80x43: 350 lines of the 8-line font.
        ScanLineCase{kSelect350, 0x03, 0x1112, 0x41, 8, 43, 0x1B00, 8},
        ScanLineCase{kSelect350, 0x03, 0x1114, 0x41, 16, 21, 0x0E00, 16},
        ScanLineCase{kSelect350, 0x01, 0, 0x41, 14, 25, 0x0800, 14},
        ScanLineCase{kSelect350, 0x07, 0, 0x41, 14, 25, 0x1000, 14},
        ScanLineCase{kSelect200, 0x03, 0, 0xC1, 8, 25, 0x1000, 8},
        ScanLineCase{kSelect200, 0x00, 0, 0xC1, 8, 25, 0x0800, 8},
        ScanLineCase{kSelect200, 0x03, 0x1111, 0xC1, 14, 14, 0x0900, 14},
        // The monochrome mode has no 200-line form: 350 lines.
        ScanLineCase{kSelect200, 0x07, 0, 0xC1, 14, 25, 0x1000, 14},
        ScanLineCase{kSelect400, 0x03, 0x1112, 0x51, 8, 50, 0x2000, 8},
        ScanLineCase{kSelect400, 0x07, 0, 0x51, 16, 25, 0x1000, 16}),
    [](const testing::TestParamInfo<ScanLineCase>& info) { return NameOf(info.param); });

TEST_F(ScanLines, TheSelectionWaitsForTheNextModeSet) {
    SelectScanLines(kSelect350);
    EXPECT_EQ(pc.CharacterHeight(), 16);
    Video(0x1112);
    EXPECT_EQ(pc.Rows(), 50);  // the 400 lines of the mode set before the selection

    Video(0x0003);
    EXPECT_EQ(pc.CharacterHeight(), 14);
    SelectScanLines(kSelect400);
    Video(0x1112);
    EXPECT_EQ(pc.Rows(), 43);  // the 350 lines of the mode set after it
}

TEST_F(ScanLines, ASelectionStaysForEveryModeSetAfterIt) {
    SelectScanLines(kSelect200);
    Video(0x0003);
    Video(0x0001);
    EXPECT_EQ(pc.CharacterHeight(), 8);
    Video(0x0013);  // a graphics mode is not a text mode of those lines
    EXPECT_EQ(pc.CharacterHeight(), 8);
    Video(0x0012);
    EXPECT_EQ(pc.CharacterHeight(), 16);
    Video(0x0003);
    EXPECT_EQ(pc.CharacterHeight(), 8);
}

TEST_F(ScanLines, AnUnknownSelectionChangesNothingAndIsNotAnswered) {
    const Registers regs = SelectScanLines(3);
    EXPECT_EQ(regs.ax, 0x1203);
    EXPECT_EQ(pc.ByteAt(0x40, 0x89), 0x51);
    Video(0x0003);
    EXPECT_EQ(pc.CharacterHeight(), 16);
}

TEST_F(ScanLines, TheSelectionKeepsTheOtherFlagsOf0089h) {
    pc.SetByteAt(0x40, 0x89, 0x5F);
    SelectScanLines(kSelect200);
    EXPECT_EQ(pc.ByteAt(0x40, 0x89), 0xCF);
    SelectScanLines(kSelect400);
    EXPECT_EQ(pc.ByteAt(0x40, 0x89), 0x5F);
}

using PaletteLoading = PoweredOnPc;

TEST_F(PaletteLoading, WhenTurnedOffModeSetsKeepThePaletteRegistersDacAndPixelMask) {
    EXPECT_EQ(Video(0x1201, 0x0031).ax, 0x1212);
    EXPECT_EQ(pc.ByteAt(0x40, 0x89), 0x59);
    pc.SetPaletteRegister(1, 0x3F);
    pc.SetDac(0x3F, {1, 2, 3});
    Video(0x1018, 0x00F0);  // pixel mask

    Video(0x0003);
    EXPECT_EQ(pc.PaletteRegister(1), 0x3F);
    EXPECT_EQ(pc.Dac(0x3F), (emu::Rgb{1, 2, 3}));
    EXPECT_EQ(LowByte(Video(0x1019).bx), 0xF0);
    EXPECT_EQ(pc.CharacterHeight(), 16);  // the rest of the mode set happens

    EXPECT_EQ(Video(0x1200, 0x0031).ax, 0x1212);
    EXPECT_EQ(pc.ByteAt(0x40, 0x89), 0x51);
    Video(0x0003);
    EXPECT_EQ(pc.PaletteRegister(1), 0x01);
    EXPECT_EQ(pc.Dac(0x3F), (emu::Rgb{63, 63, 63}));
    EXPECT_EQ(LowByte(Video(0x1019).bx), 0xFF);
}

TEST_F(PaletteLoading, AnUnknownChoiceChangesNothingAndIsNotAnswered) {
    EXPECT_EQ(Video(0x1202, 0x0031).ax, 0x1202);
    EXPECT_EQ(pc.ByteAt(0x40, 0x89), 0x51);
}

using VideoAccess = PoweredOnPc;

TEST_F(VideoAccess, OffAndOnAreAnsweredAndChangeNeitherTheScreenNorTheBiosDataArea) {
    pc.SetCellAt(3, 2, {'x', 0x1E});
    std::vector<uint8_t> biosData;
    for (uint16_t offset = 0x49; offset < 0x90; ++offset) biosData.push_back(pc.ByteAt(0x40, offset));
    EXPECT_EQ(Video(0x1201, 0x0032).ax, 0x1212);  // off
    EXPECT_EQ(Video(0x1200, 0x0032).ax, 0x1212);  // on
    EXPECT_EQ(pc.CellAt(3, 2), (emu::Cell{'x', 0x1E}));
    for (uint16_t offset = 0x49; offset < 0x90; ++offset) {
        EXPECT_EQ(pc.ByteAt(0x40, offset), biosData[offset - 0x49]) << "0040:" << offset;
    }
}

TEST_F(VideoAccess, AnUnknownChoiceIsNotAnswered) {
    EXPECT_EQ(Video(0x1202, 0x0032).ax, 0x1202);
}

}  // namespace
