// SPDX-License-Identifier: MIT
#include "host/picture/screen_render.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "host/shared/cp437.h"
#include "platform/emu/machine.h"
#include "platform/platform.h"

namespace {

class ScreenRender : public ::testing::Test {
protected:
    void SetUp() override { emu::Pc().PowerOn(); }

    // Writes cells straight into text memory and leaves the cursor where it is. What is rendered
    // depends on the cursor, so a test also calls PlaceCursor. The text does not wrap at the end
    // of a row.
    static void Put(uint8_t column, uint8_t row, const std::string& characters,
                    uint8_t attribute = 0x07) {
        for (char character : characters) {
            emu::Pc().SetCellAt(column++, row, {static_cast<uint8_t>(character), attribute});
        }
    }
    static void PlaceCursor(uint8_t column, uint8_t row) {
        // The BIOS keeps the cursor of page 0 in this word, column in the low byte and row in the
        // high byte.
        emu::Pc().SetWordAt(kBiosDataSegment, 0x50, MakeWord(row, column));
    }
    static std::string Plain() { return RenderPlainText(UsedRows(emu::Pc())); }
    // Unlike the plain text, the colour text needs the machine as well as the rows, for its
    // palette registers, DAC and blink setting.
    static std::string Colour(ColourDepth depth = ColourDepth::TrueColour) {
        return RenderColour(UsedRows(emu::Pc()), emu::Pc(), depth);
    }
};

TEST_F(ScreenRender, ShowsTheRowsDownToTheCursorRowWhenTheCursorIsPastItsFirstColumn) {
    Put(0, 0, "first");
    Put(0, 1, "second");
    Put(0, 3, "below");
    struct Case {
        uint8_t column, row;
        std::string text;
    };
    // A cursor in column 0 has not begun its row, so that row is left out even when it holds text:
    // at 0,3 "below" is missing, but the empty row 2 still gives a line. One column further on, a
    // row counts.
    const Case cases[] = {
        {0, 0, ""},
        {1, 0, "first\n"},
        {0, 1, "first\n"},
        {6, 1, "first\nsecond\n"},
        {0, 3, "first\nsecond\n\n"},
        {79, 3, "first\nsecond\n\nbelow\n"},
    };
    for (const Case& c : cases) {
        PlaceCursor(c.column, c.row);
        EXPECT_EQ(Plain(), c.text) << "cursor at " << int(c.column) << "," << int(c.row);
    }
}

TEST_F(ScreenRender, ShowsTheRowsThatScrolledOffTheTopFirst) {
    Put(0, 0, "gone 1");
    Put(0, 1, "gone 2");
    Put(0, 2, "kept");
    Registers scroll = {};
    scroll.ax = 0x0602;  // scroll the whole screen up by two rows
    // BH = 07h is the attribute of the rows that come in at the bottom. CX stays 0, the top left
    // corner, and DX is row 24, column 79, the bottom right one.
    scroll.bx = 0x0700;
    scroll.dx = MakeWord(24, 79);
    CallVideoBios(scroll);
    // After the scroll "kept" is in row 0, so a cursor at the start of row 1 takes in that row
    // alone; the two rows before it come from what scrolled off.
    PlaceCursor(0, 1);
    EXPECT_EQ(Plain(), "gone 1\ngone 2\nkept\n");
}

TEST_F(ScreenRender, PlainTextDropsTrailingBlanksAndShowsCp437Glyphs) {
    // A box corner, a line, a blank, a NUL inside the row, a smiley and a shade, then blanks and
    // NULs to the end of the row.
    Put(0, 0, std::string("\xC9\xCD\x20\x00\x01\xB1  \x00 ", 10), 0x1F);
    Put(0, 1, "\x7F\xE1\xDB");
    // The start of row 2 takes in both rows and nothing below them.
    PlaceCursor(0, 2);
    // The blank and the NUL between the line and the smiley stay, as two spaces; only those at the
    // end of the row go, although their attribute is 1Fh.
    EXPECT_EQ(Plain(), "╔═  ☺▒\n⌂ß█\n");
}

TEST(Cp437Glyph, CoversControlCodesBoxDrawingAndTheUpperHalf) {
    const std::pair<uint8_t, std::string> cases[] = {
        {0x00, " "}, {0x01, "☺"}, {0x0F, "☼"}, {0x1F, "▼"}, {0x20, " "},  {'A', "A"},
        {0x7F, "⌂"}, {0x80, "Ç"}, {0xB3, "│"}, {0xDA, "┌"}, {0xE3, "π"}, {0xFF, "\u00A0"},
    };
    for (const auto& [code, glyph] : cases) EXPECT_EQ(Cp437Glyph(code), glyph) << int(code);
}

TEST(Cp437Glyph, ShowsEveryPrintableAsciiCodeAsItsOwnCharacter) {
    // Stops before 7Fh, which CP437 shows as a house and not as an ASCII character.
    for (int code = 0x20; code < 0x7F; ++code) {
        EXPECT_EQ(Cp437Glyph(static_cast<uint8_t>(code)), std::string(1, static_cast<char>(code)))
            << code;
    }
}

// The upper half is held in the program; the C library's CP437 converter is an independent
// reference for it, glyph by glyph, and each glyph reads back as its own code.
TEST(Cp437Glyph, UpperHalfAgreesWithTheSystemConverterAndReadsBack) {
    iconv_t converter = iconv_open("UTF-8", "CP437");
    if (converter == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "no CP437 converter";
    for (int code = 0x80; code < 0x100; ++code) {
        char in[1] = {static_cast<char>(code)};
        char out[8];
        char* inPointer = in;
        // iconv moves both pointers and counts down both sizes, so they are set anew for each
        // code.
        char* outPointer = out;
        size_t inLeft = 1, outLeft = sizeof out;
        ASSERT_NE(iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft), size_t(-1)) << code;
        // outPointer now stands just past the last byte written, so this range is the whole glyph,
        // be it two or three bytes long.
        EXPECT_EQ(Cp437Glyph(static_cast<uint8_t>(code)), std::string(out, outPointer)) << code;
        // Fails if two codes share a glyph, since only one of them could be read back.
        EXPECT_EQ(Cp437FromUtf8(Cp437Glyph(static_cast<uint8_t>(code))),
                  std::string(1, static_cast<char>(code))) << code;
    }
    iconv_close(converter);
}

// The escape sequence for a cell: 8-bit red, green, blue of foreground and background.
std::string Sgr(const std::string& foreground, const std::string& background, bool blink = false) {
    // The leading 0 clears what the cell before set, so blinking does not carry over into a cell
    // without it.
    return "\x1b[0;38;2;" + foreground + ";48;2;" + background + (blink ? ";5m" : "m");
}
const std::string kReset = "\x1b[0m";

TEST_F(ScreenRender, ColourGoesThroughThePaletteRegisterAndTheDac) {
    // Both colours of attribute 01h are moved to other entries: foreground 1 to 10h, where 63, 32,
    // 1 widens to 255, 130, 4, and background 0 to 3Fh, where 0, 21, 42 gives 0, 85, 170.
    emu::Pc().SetPaletteRegister(1, 0x10);
    emu::Pc().SetDac(0x10, {63, 32, 1});
    emu::Pc().SetPaletteRegister(0, 0x3F);
    emu::Pc().SetDac(0x3F, {0, 21, 42});
    Put(0, 0, "X", 0x01);
    PlaceCursor(1, 0);
    EXPECT_EQ(Colour(), Sgr("255;130;4", "0;85;170") + "X" + kReset + "\n");
}

TEST_F(ScreenRender, AttributeBit7BlinksOrBrightensTheBackgroundAsTheBlinkSettingSays) {
    emu::Pc().SetDac(0x3E, {63, 63, 21});  // colour 14, yellow
    emu::Pc().SetDac(0x01, {0, 0, 42});    // colour 1, blue
    emu::Pc().SetDac(0x39, {21, 21, 63});  // colour 9, bright blue
    // 9Eh is foreground 14 and background 1 with bit 7 set. While blinking is on, the bit adds
    // ";5" and the background is colour 1; once it is off, the same cell has background 9 and does
    // not blink.
    Put(0, 0, "Y", 0x9E);
    PlaceCursor(1, 0);
    ASSERT_TRUE(emu::Pc().BlinkEnabled());
    EXPECT_EQ(Colour(), Sgr("255;255;85", "0;0;170", true) + "Y" + kReset + "\n");

    Registers brightBackgrounds = {};
    brightBackgrounds.ax = 0x1003;
    brightBackgrounds.bx = 0x0000;
    CallVideoBios(brightBackgrounds);
    ASSERT_FALSE(emu::Pc().BlinkEnabled());
    EXPECT_EQ(Colour(), Sgr("255;255;85", "85;85;255") + "Y" + kReset + "\n");
}

TEST_F(ScreenRender, ColourRowsEndAtTheLastCellThatIsNotABlankInAttribute07) {
    Put(0, 0, "A ");
    Put(2, 0, "  ", 0x40);
    Put(0, 2, "\xC4", 0x07);
    PlaceCursor(0, 3);
    // One sequence serves a run of cells with the same attribute, so "A " has a single one. Its
    // blank is kept because drawn cells follow it.
    const std::string grey = Sgr("170;170;170", "0;0;0");
    const std::string blackOnRed = Sgr("0;0;0", "170;0;0");
    EXPECT_EQ(Colour(), grey + "A " + blackOnRed + "  " + kReset + "\n" +  // blanks on red are drawn
                            "\n" +                                  // an empty row, no colour
                            grey + "─" + kReset + "\n");
}

TEST_F(ScreenRender, In256ColoursEachColourIsTheNearestPaletteEntry) {
    Put(0, 0, "Y", 0x1E);  // yellow on blue
    emu::Pc().SetDac(0x05, {63, 32, 1});
    Put(1, 0, "m", 0x05);  // on black, magenta turned orange
    PlaceCursor(2, 0);
    // The nearest entries of the 6x6x6 colour cube: yellow 255, 255, 85 goes to 227 (255, 255,
    // 95), blue 0, 0, 170 to 19 (0, 0, 175), and the orange 255, 130, 4 to 208 (255, 135, 0).
    // Black is 16, the cube's first entry.
    EXPECT_EQ(Colour(ColourDepth::Palette256),
              "\x1b[0;38;5;227;48;5;19mY\x1b[0;38;5;208;48;5;16mm" + kReset + "\n");
}

}  // namespace
