// SPDX-License-Identifier: MIT
// The character generator functions: ROM and user font loads, the rows they bring, font
// information.
#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "emu_fixture.h"

namespace {

using Fonts = PoweredOnPc;

// Calls the video BIOS through Video and compares the registers it returns, the BIOS data area and
// the character generator's bytes with one another. Function 1130h serves as the reference: it
// gives the address of a ROM font, against which loaded glyphs and the int 43h vector are checked.
// Tests of text fonts start in mode 03h with 25 rows of 16 lines, as power-on leaves it. Those of
// the graphics fonts set mode 13h first, because either kind of load changes rows and height only
// in its own kind of mode.
struct RomFontCase {
    uint16_t ax;
    uint8_t height;
    // The text mode's 400 scan lines divided by height, rounded down: 400 / 14 gives 28.
    uint8_t rows;
    // Rows * 80 columns * 2 bytes, rounded up to a multiple of 100h: 28 rows need 1180h and give
    // 1200h.
    uint16_t pageSize;
    emu::FontKind kind;
    uint8_t infoBh;  // 1130h selector of the same font
};

class RomFontLoad : public PoweredOnPc, public testing::WithParamInterface<RomFontCase> {};

TEST_P(RomFontLoad, RecalculatesRowsHeightAndPageSizeAndCopiesTheGlyphs) {
    const RomFontCase& c = GetParam();
    Video(c.ax, 0x0000);

    EXPECT_EQ(pc.CharacterHeight(), c.height);
    EXPECT_EQ(pc.WordAt(0x40, 0x85), c.height);
    EXPECT_EQ(pc.Rows(), c.rows);
    // The BIOS data area holds the number of the last row, not the count; 1130h returns the same
    // in DL.
    EXPECT_EQ(pc.ByteAt(0x40, 0x84), c.rows - 1);
    EXPECT_EQ(pc.WordAt(0x40, 0x4C), c.pageSize);
    EXPECT_EQ(pc.Columns(), 80);
    EXPECT_EQ(pc.VideoMode(), 3);
    EXPECT_EQ(pc.LoadedFont().kind, c.kind);
    EXPECT_EQ(pc.LoadedFont().height, c.height);

    // The glyphs are the ROM's bytes at the address that 1130h reports.
    const Registers info = Video(0x1130, MakeWord(c.infoBh, 0));
    EXPECT_EQ(info.es, 0xC000);
    EXPECT_EQ(info.cx, c.height);
    EXPECT_EQ(LowByte(info.dx), c.rows - 1);
    // The first and last glyph and a letter between them, which catches a wrong start, a wrong
    // step from glyph to glyph or a load cut short.
    for (uint8_t character : {0x00, 0x41, 0xFF}) {
        for (uint8_t line = 0; line < c.height; ++line) {
            ASSERT_EQ(pc.FontByte(0, character, line),
                      pc.ByteAt(info.es, static_cast<uint16_t>(info.bp + character * c.height + line)))
                << int(character) << "/" << int(line);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, RomFontLoad,
    testing::Values(RomFontCase{0x1111, 14, 28, 0x1200, emu::FontKind::Rom8x14, 0x02},
                    RomFontCase{0x1112, 8, 50, 0x2000, emu::FontKind::Rom8x8, 0x03},
                    RomFontCase{0x1114, 16, 25, 0x1000, emu::FontKind::Rom8x16, 0x06}),
    [](const testing::TestParamInfo<RomFontCase>& info) {
        return "Height" + std::to_string(info.param.height);
    });

TEST_F(Fonts, TheRomFontsAreDistinctAndTheEightLineFontsUpperHalfFollowsItsLowerHalf) {
    const Registers rom14 = Video(0x1130, 0x0200);
    const Registers rom8 = Video(0x1130, 0x0300);
    const Registers rom8Upper = Video(0x1130, 0x0400);
    const Registers rom16 = Video(0x1130, 0x0600);
    // The upper half starts at character 80h: 128 glyphs of 8 bytes, 400h further on.
    EXPECT_EQ(rom8Upper.bp, rom8.bp + 128 * 8);
    // The 9-dot replacement tables of the 8x14 and 8x16 fonts are two lists, each empty.
    const Registers alternate14 = Video(0x1130, 0x0500);
    const Registers alternate16 = Video(0x1130, 0x0700);
    EXPECT_NE(alternate14.bp, alternate16.bp);
    EXPECT_EQ(pc.ByteAt(alternate14.es, alternate14.bp), 0);
    EXPECT_EQ(pc.ByteAt(alternate16.es, alternate16.bp), 0);
    std::vector<uint8_t> glyphs14, glyphs16;
    for (uint16_t i = 0; i < 64; ++i) {
        glyphs14.push_back(pc.ByteAt(rom14.es, static_cast<uint16_t>(rom14.bp + i)));
        glyphs16.push_back(pc.ByteAt(rom16.es, static_cast<uint16_t>(rom16.bp + i)));
    }
    EXPECT_NE(glyphs14, glyphs16);
}

// The ROM fonts as the program finds them through 1130h.
struct RomFontGlyphsCase {
    uint8_t infoBh;
    uint8_t height;
};

// Reads the whole font out of the ROM before each test, so the tests work on plain byte lists, one
// per character, indexed by its code.
class RomFontGlyphs : public PoweredOnPc, public testing::WithParamInterface<RomFontGlyphsCase> {
protected:
    using Glyph = std::vector<uint8_t>;

    void SetUp() override {
        PoweredOnPc::SetUp();
        const Registers info = Video(0x1130, MakeWord(GetParam().infoBh, 0));
        const uint8_t height = GetParam().height;
        for (unsigned character = 0; character < 256; ++character) {
            Glyph glyph;
            for (unsigned line = 0; line < height; ++line) {
                glyph.push_back(pc.ByteAt(info.es, static_cast<uint16_t>(info.bp + character * height + line)));
            }
            glyphs.push_back(glyph);
        }
    }

    static bool IsBlank(const Glyph& glyph) {
        return std::all_of(glyph.begin(), glyph.end(), [](uint8_t line) { return line == 0; });
    }

    std::vector<Glyph> glyphs;
};

TEST_P(RomFontGlyphs, EveryCharacterButTheBlanksHasDotsAndAGlyphOfItsOwn) {
    EXPECT_FALSE(IsBlank(glyphs[0x41]));
    EXPECT_NE(glyphs[0x41], glyphs[0x42]);
    // 00h, the blank and FFh (the no-break space) show nothing; every other character shows
    // something, and no two of them the same.
    for (unsigned character = 0; character < 256; ++character) {
        const bool blank = character == 0x00 || character == 0x20 || character == 0xFF;
        EXPECT_EQ(IsBlank(glyphs[character]), blank) << std::hex << character;
        // Looks only at lower codes, so each pair is compared once; blanks skip the loop because
        // they are all alike.
        for (unsigned other = 0; other < character && !blank; ++other) {
            EXPECT_NE(glyphs[character], glyphs[other]) << std::hex << character << " " << other;
        }
    }
}

TEST_P(RomFontGlyphs, BlockElementsAndLinesFillTheCellAsTheCodePageDrawsThem) {
    const uint8_t height = GetParam().height;
    for (uint8_t line = 0; line < height; ++line) {
        SCOPED_TRACE(int(line));
        EXPECT_EQ(glyphs[0xDB][line], 0xFF);             // █ full block
        EXPECT_EQ(glyphs[0xDD][line], 0xF0);             // ▌ left half, bit 7 leftmost
        EXPECT_EQ(glyphs[0xDE][line], 0x0F);             // ▐ right half
        EXPECT_EQ(glyphs[0xB3][line], glyphs[0xB3][0]);  // │ runs top to bottom
        EXPECT_NE(glyphs[0xB3][line], 0x00);
        // With 14 lines, 0 to 6 are empty and 7 to 13 are full.
        EXPECT_EQ(glyphs[0xDC][line], line < height / 2 ? 0x00 : 0xFF);  // ▄ lower half
    }
    // ▀ is full lines from the top, then empty ones: half the cell, or a line less (the VGA's
    // 16-line font leaves the middle line free).
    const auto upperLines = std::count(glyphs[0xDF].begin(), glyphs[0xDF].end(), 0xFF);
    EXPECT_TRUE(upperLines == height / 2 || upperLines == height / 2 - 1) << upperLines;
    for (uint8_t line = 0; line < height; ++line) {
        // The count alone would accept scattered lines; this requires the full ones to be the
        // first upperLines, without a gap.
        EXPECT_EQ(glyphs[0xDF][line], line < upperLines ? 0xFF : 0x00) << int(line);
    }
    // ─ is one row of dots from the left edge to the right edge (which the ninth column goes on).
    EXPECT_EQ(std::count(glyphs[0xC4].begin(), glyphs[0xC4].end(), 0xFF), 1);
    EXPECT_EQ(std::count(glyphs[0xCD].begin(), glyphs[0xCD].end(), 0xFF), 2);  // ═
}

INSTANTIATE_TEST_SUITE_P(Fonts, RomFontGlyphs,
                         testing::Values(RomFontGlyphsCase{0x03, 8}, RomFontGlyphsCase{0x02, 14},
                                         RomFontGlyphsCase{0x06, 16}),
                         [](const testing::TestParamInfo<RomFontGlyphsCase>& info) {
                             return "Height" + std::to_string(info.param.height);
                         });

TEST_F(Fonts, UserFontLoadCopiesTheCharactersAndTakesItsHeightForTheRows) {
    std::array<uint8_t, 3 * 10> glyphs;
    for (size_t i = 0; i < glyphs.size(); ++i) glyphs[i] = static_cast<uint8_t>(0x80 + i);
    const uint8_t before = pc.FontByte(0, 0x44, 0);
    const FarAddress at = AddressOf(glyphs.data());

    // Three characters 41h-43h of 10 scan lines each into block 0.
    Video(0x1110, 0x0A00, 3, 0x0041, at.segment, at.offset);

    // 400 scan lines / 10 give 40 rows, and 40 * 80 * 2 = 6400 = 1900h is a multiple of 100h
    // already, so the page size is not rounded.
    EXPECT_EQ(pc.CharacterHeight(), 10);
    EXPECT_EQ(pc.Rows(), 40);
    EXPECT_EQ(pc.WordAt(0x40, 0x4C), 0x1900);
    EXPECT_EQ(pc.FontByte(0, 0x41, 0), 0x80);
    EXPECT_EQ(pc.FontByte(0, 0x42, 9), 0x80 + 19);
    EXPECT_EQ(pc.FontByte(0, 0x43, 9), 0x80 + 29);
    // The line below the loaded ten stays empty, and 44h, one past the count in CX, keeps its old
    // glyph.
    EXPECT_EQ(pc.FontByte(0, 0x43, 10), 0);
    EXPECT_EQ(pc.FontByte(0, 0x44, 0), before);
    const emu::FontLoad load = pc.LoadedFont();
    EXPECT_EQ(load.kind, emu::FontKind::User);
    EXPECT_EQ(load.firstCharacter, 0x41);
    EXPECT_EQ(load.count, 3);
    EXPECT_EQ(load.source.segment, at.segment);
}

TEST_F(Fonts, LoadWithoutActivationKeepsTheRowsAndBlockSelectsTheGenerator) {
    Video(0x1102, 0x0002);  // ROM 8x8 into block 2, no recalculation
    // Still the power-on values; 1112h, the same font with recalculation, gives 50 rows.
    EXPECT_EQ(pc.Rows(), 25);
    EXPECT_EQ(pc.CharacterHeight(), 16);
    EXPECT_EQ(pc.LoadedFont().block, 2);
    const Registers rom8 = Video(0x1130, 0x0300);
    EXPECT_EQ(pc.FontByte(2, 0x41, 3), pc.ByteAt(rom8.es, static_cast<uint16_t>(rom8.bp + 0x41 * 8 + 3)));
}

TEST_F(Fonts, AModeSetBringsTheModesOwnFontBack) {
    pc.LoadRomFontForTest(8);
    // Without 50 rows here, the 25 after the mode set would prove nothing, so the test stops.
    ASSERT_EQ(pc.Rows(), 50);
    Video(0x0003);
    EXPECT_EQ(pc.Rows(), 25);
    EXPECT_EQ(pc.CharacterHeight(), 16);
    EXPECT_EQ(pc.LoadedFont().kind, emu::FontKind::Rom8x16);
    EXPECT_EQ(pc.Log().size(), 1u);  // the test set-up was not logged
}

TEST_F(Fonts, TextFontLoadsChangeNothingInTheGraphicsMode) {
    Video(0x0013);
    Video(0x1111, 0x0000);
    // The 200 scan lines of mode 13h at 8 a character, untouched by the 14-line load.
    EXPECT_EQ(pc.Rows(), 25);
    EXPECT_EQ(pc.CharacterHeight(), 8);
    EXPECT_EQ(LowByte(Video(0x1130, 0x0300).dx), 24);
}

// A mode set points int 43h (1130h BH = 1) at the ROM font of the mode's character height.
TEST_F(Fonts, AModeSetPointsTheGraphicsFontAtTheModesRomFont) {
    // Mode and the 1130h selector of the font it should get: 8 lines for 13h, 16 for the others.
    const std::pair<uint8_t, uint8_t> kModes[] = {{0x13, 0x03}, {0x03, 0x06}, {0x12, 0x06},
                                                  {0x07, 0x06}};
    for (const auto& [mode, romBh] : kModes) {
        Video(mode);
        const Registers graphicsFont = Video(0x1130, 0x0100);
        const Registers rom = Video(0x1130, MakeWord(romBh, 0));
        EXPECT_EQ(graphicsFont.es, rom.es) << int(mode);
        EXPECT_EQ(graphicsFont.bp, rom.bp) << int(mode);
        EXPECT_EQ(pc.InterruptVectorOffset(0x43), rom.bp) << int(mode);
    }
}

struct GraphicsFontCase {
    const char* name;
    uint16_t ax;
    uint8_t bl;      // row specifier
    uint8_t dl;      // rows for BL = 0
    uint8_t height;  // CX for the user font 1121h
    uint8_t rows;
    uint8_t romBh;   // 1130h selector of the ROM font, 0 for the user font
};

class GraphicsFont : public PoweredOnPc, public testing::WithParamInterface<GraphicsFontCase> {};

TEST_P(GraphicsFont, PointsInt43hAndSetsTheRowsAndHeightInAGraphicsModeOnly) {
    const GraphicsFontCase& c = GetParam();
    std::array<uint8_t, 16> glyphs{};
    const FarAddress user = AddressOf(glyphs.data());
    // 1130h returns the font in ES:BP, and FarAddress takes the offset first.
    const FarAddress expected =
        c.romBh == 0 ? user
                     : FarAddress{Video(0x1130, MakeWord(c.romBh, 0)).bp,
                                  Video(0x1130, MakeWord(c.romBh, 0)).es};

    // The same call is made twice: in text mode it leaves rows and height alone, in mode 13h below
    // it sets them.
    Video(c.ax, c.bl, c.height, c.dl, user.segment, user.offset);  // in text mode 03h
    EXPECT_EQ(pc.Rows(), 25);
    EXPECT_EQ(pc.CharacterHeight(), 16);

    Video(0x0013);
    Video(c.ax, c.bl, c.height, c.dl, user.segment, user.offset);
    EXPECT_EQ(pc.Rows(), c.rows);
    // For a ROM font the character height is held against the CX of 1130h, so the two must agree.
    EXPECT_EQ(pc.CharacterHeight(), c.romBh == 0 ? c.height : Video(0x1130).cx);
    EXPECT_EQ(pc.InterruptVectorOffset(0x43), expected.offset);
    EXPECT_EQ(pc.InterruptVectorSegment(0x43), expected.segment);
    EXPECT_EQ(LowByte(Video(0x1130).dx), c.rows - 1);
}

// BL picks the rows: 0 takes DL, 1 is 14, 2 is 25 and 3 is 43. The font's height plays no part: 43
// rows of 16 lines would need 688 scan lines, and mode 13h has 200.
INSTANTIATE_TEST_SUITE_P(
    Fonts, GraphicsFont,
    testing::Values(GraphicsFontCase{"User18Rows", 0x1121, 0, 18, 10, 18, 0},
                    GraphicsFontCase{"Rom8x14For14Rows", 0x1122, 1, 0, 0, 14, 0x02},
                    GraphicsFontCase{"Rom8x8For25Rows", 0x1123, 2, 0, 0, 25, 0x03},
                    GraphicsFontCase{"Rom8x16For43Rows", 0x1124, 3, 0, 0, 43, 0x06}),
    [](const testing::TestParamInfo<GraphicsFontCase>& info) { return info.param.name; });

TEST_F(Fonts, GraphicsFontCallsWithAnUnknownRowSpecifierChangeNothing) {
    Video(0x0013);
    const uint16_t before = pc.InterruptVectorOffset(0x43);
    Video(0x1122, 0x0004);
    Video(0x1121, 0x0000, 8, 0);  // zero rows
    // The vector is checked too, so a call turned down must not have stored its pointer first.
    EXPECT_EQ(pc.InterruptVectorOffset(0x43), before);
    EXPECT_EQ(pc.Rows(), 25);
    EXPECT_EQ(pc.CharacterHeight(), 8);
}

TEST_F(Fonts, Function1120hSetsTheUpperHalfOfTheEightLineFontInAGraphicsMode) {
    std::array<uint8_t, 8> glyphs{};
    const FarAddress user = AddressOf(glyphs.data());
    Video(0x0013);
    Video(0x1120, 0, 0, 0, user.segment, user.offset);
    // BH = 0 reads back the pointer that 1120h sets, not the int 43h one of BH = 1.
    const Registers info = Video(0x1130, 0x0000);
    EXPECT_EQ(info.es, user.segment);
    EXPECT_EQ(info.bp, user.offset);
}

}  // namespace
