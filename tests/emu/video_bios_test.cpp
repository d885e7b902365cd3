// SPDX-License-Identifier: MIT
// The video BIOS: mode sets, cursor, scrolling, characters, palette and DAC functions.
#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "emu_fixture.h"

namespace {

using VideoBios = PoweredOnPc;

// Fills the screen with distinct cells: character 'A' + row, attribute 10h + column.
void FillScreen(emu::Machine& pc) {
    // Goes by the rows and columns the machine reports, so the mode and the font have to be set
    // before the call.
    for (uint8_t row = 0; row < pc.Rows(); ++row) {
        for (uint8_t column = 0; column < pc.Columns(); ++column) {
            // With 80 columns the attributes run from 10h to 5Fh and the letters start at 'A', so
            // no filled cell can pass for a cleared one, 20h in attribute 07h.
            pc.SetCellAt(column, row,
                         {static_cast<uint8_t>('A' + row), static_cast<uint8_t>(0x10 + column)});
        }
    }
}

// A mode and the state expected after it is set. The test spoils that state beforehand, so a value
// that a mode keeps shows up here as the spoiled one.
struct ModeCase {
    uint8_t mode;
    uint8_t columns;
    uint8_t rows;
    uint8_t characterHeight;
    // 004Ch, in bytes, more than the cells need: 80 x 25 cells of 2 bytes are 4000, and the page
    // is 4096 (1000h).
    uint16_t pageSize;
    uint16_t cursorShape;
    uint16_t segment;  // where cells live (0 for the graphics mode's grid)
    // In mode 7 this is 08h, and the grey lies in DAC entry 08h; entry 7 is black there.
    uint8_t paletteRegister7;
    emu::Rgb dac7;
    emu::Rgb dac200;  // text modes load entries 0-63 only and keep the 9,9,9 set before
    uint8_t modeControl;  // 0065h; a graphics mode keeps it (here: mode 03h, blinking off)
};

class ModeSet : public PoweredOnPc, public testing::WithParamInterface<ModeCase> {};

// First changes what a mode set has to put back: font, cells, cursor position and shape, blinking,
// palette and DAC. Then it sets the mode and checks each of them, so a mode set that skipped one
// of these steps would be noticed.
TEST_P(ModeSet, ResetsTheBiosDataAreaPaletteAndDacAndClearsTheScreen) {
    const ModeCase& mode = GetParam();
    // Done before the fill, because the font height decides how many rows FillScreen covers.
    pc.LoadRomFontForTest(8);
    FillScreen(pc);
    Video(0x0200, 0x0300, 0, 0x0507);  // cursor of page 3
    // Bit 5 of CH turns the cursor off; a text mode has to bring back shape 0607h.
    Video(0x0100, 0, 0x2000);
    // Turning blinking off makes 0065h 09h. The text modes write their own value over it, and the
    // graphics modes are expected to leave the 09h.
    Video(0x1003, 0x0000);
    const std::array<uint8_t, 3> red = {63, 0, 0};
    // Makes DAC entry 0 red, so that the check for black below means something.
    Video(0x1012, 0, 1, 0, AddressOf(red.data()).segment);
    pc.SetPaletteRegister(1, 0x3F);
    pc.SetDac(200, {9, 9, 9});

    Video(mode.mode);

    EXPECT_EQ(pc.VideoMode(), mode.mode);
    EXPECT_EQ(pc.Columns(), mode.columns);
    EXPECT_EQ(pc.Rows(), mode.rows);
    EXPECT_EQ(pc.CharacterHeight(), mode.characterHeight);
    EXPECT_EQ(pc.WordAt(0x40, 0x4C), mode.pageSize);
    EXPECT_EQ(pc.WordAt(0x40, 0x4E), 0);
    EXPECT_EQ(pc.ActivePage(), 0);
    EXPECT_EQ(pc.CursorShape(), mode.cursorShape);
    // The cursor of page 3 was moved above, so this fails if just the active page's cursor is put
    // back.
    for (uint8_t page = 0; page < 8; ++page) EXPECT_EQ(pc.CursorPosition(page), 0) << int(page);
    EXPECT_EQ(pc.ByteAt(0x40, 0x65), mode.modeControl);
    EXPECT_EQ(pc.ByteAt(0x40, 0x87), 0x60);
    EXPECT_EQ(pc.Dac(200), mode.dac200);
    EXPECT_EQ(pc.Dac(0), (emu::Rgb{0, 0, 0}));
    EXPECT_EQ(pc.Dac(7), mode.dac7);
    EXPECT_EQ(pc.PaletteRegister(1), mode.mode == 7 ? 0x08 : 0x01);
    EXPECT_EQ(pc.PaletteRegister(7), mode.paletteRegister7);
    // Holds for the graphics modes too: there CellAt reads the grid of drawn characters, which a
    // mode set blanks as well.
    for (uint8_t row = 0; row < mode.rows; ++row) {
        for (uint8_t column = 0; column < mode.columns; ++column) {
            ASSERT_EQ(pc.CellAt(column, row), (emu::Cell{0x20, 0x07}))
                << int(column) << "," << int(row);
        }
    }
    // Looks at the memory itself, so that a clear of the wrong segment is caught: mode 7 has its
    // cells at B000h, the colour text modes at B800h.
    if (mode.segment != 0) {
        EXPECT_EQ(pc.WordAt(mode.segment, 0), 0x0720);
    }
}

// In the graphics modes the rows follow from the character height: 480 lines of 16 are 30 rows in
// mode 12h, 200 lines of 8 are 25 in mode 13h. Mode 13h loads the whole DAC, so its entry 200 is
// no longer 9, 9, 9.
INSTANTIATE_TEST_SUITE_P(
    Modes, ModeSet,
    testing::Values(
        ModeCase{0x00, 40, 25, 16, 0x0800, 0x0607, 0xB800, 0x07, {42, 42, 42}, {9, 9, 9}, 0x2C},
        ModeCase{0x01, 40, 25, 16, 0x0800, 0x0607, 0xB800, 0x07, {42, 42, 42}, {9, 9, 9}, 0x28},
        ModeCase{0x02, 80, 25, 16, 0x1000, 0x0607, 0xB800, 0x07, {42, 42, 42}, {9, 9, 9}, 0x2D},
        ModeCase{0x03, 80, 25, 16, 0x1000, 0x0607, 0xB800, 0x07, {42, 42, 42}, {9, 9, 9}, 0x29},
        ModeCase{0x07, 80, 25, 16, 0x1000, 0x0607, 0xB000, 0x08, {0, 0, 0}, {9, 9, 9}, 0x29},
        ModeCase{0x12, 80, 30, 16, 0xA000, 0x0000, 0, 0x07, {42, 42, 42}, {9, 9, 9}, 0x09},
        ModeCase{0x13, 40, 25, 8, 0x2000, 0x0000, 0, 0x07, {42, 42, 42}, {8, 8, 16}, 0x09}),
    [](const testing::TestParamInfo<ModeCase>& info) {
        // The number is decimal, so mode 12h is listed as Mode18.
        return "Mode" + std::to_string(info.param.mode);
    });

// Mode 13h's default DAC against entries read from DOSBox's: the grey ramp, the first and last
// entry of each phase of the first, a middle and the last hue ring, and the black tail.
TEST_F(VideoBios, Mode13hLoadsTheStandard256ColourDac) {
    // Entry 250 (FAh) belongs to the black tail. Spoiling it first shows that the mode set writes
    // zeros there and does not merely stop before it.
    pc.SetDac(250, {9, 9, 9});
    Video(0x0013);
    constexpr uint8_t kGreys[16] = {0x00, 0x05, 0x08, 0x0B, 0x0E, 0x11, 0x14, 0x18,
                                    0x1C, 0x20, 0x24, 0x28, 0x2D, 0x32, 0x38, 0x3F};
    for (uint8_t i = 0; i < 16; ++i) {
        EXPECT_EQ(pc.Dac(16 + i), (emu::Rgb{kGreys[i], kGreys[i], kGreys[i]})) << int(i);
    }
    // A hue ring has 24 entries, so the rings start at 20h, 38h, 50h and so on, and the ninth ends
    // at F7h. Within the first one, blue is at 20h, magenta at 24h, red at 28h, yellow at 2Ch,
    // green at 30h and cyan at 34h, with the steps between them.
    const std::pair<uint8_t, emu::Rgb> kEntries[] = {
        {0x09, {21, 21, 63}}, {0x20, {0x00, 0x00, 0x3F}}, {0x23, {0x2F, 0x00, 0x3F}},
        {0x24, {0x3F, 0x00, 0x3F}}, {0x28, {0x3F, 0x00, 0x00}}, {0x2C, {0x3F, 0x3F, 0x00}},
        {0x30, {0x00, 0x3F, 0x00}}, {0x34, {0x00, 0x3F, 0x3F}}, {0x37, {0x00, 0x10, 0x3F}},
        {0x38, {0x1F, 0x1F, 0x3F}}, {0x40, {0x3F, 0x1F, 0x1F}}, {0x50, {0x2D, 0x2D, 0x3F}},
        {0xB2, {0x08, 0x00, 0x10}}, {0xBD, {0x0C, 0x10, 0x00}}, {0xC7, {0x00, 0x04, 0x10}},
        {0xC8, {0x08, 0x08, 0x10}}, {0xE0, {0x0B, 0x0B, 0x10}}, {0xE3, {0x0F, 0x0B, 0x10}},
        {0xF7, {0x0B, 0x0C, 0x10}}, {0xF8, {0, 0, 0}},          {0xFA, {0, 0, 0}},
        {0xFF, {0, 0, 0}},
    };
    for (const auto& [entry, rgb] : kEntries) EXPECT_EQ(pc.Dac(entry), rgb) << int(entry);
}

TEST_F(VideoBios, ModeSetWithBit7KeepsTheScreenAndAnUnknownModeChangesNothing) {
    FillScreen(pc);
    Video(0x0083);
    // Bit 7 is a request to keep the screen and not part of the mode number, so 83h reads back as
    // 3.
    EXPECT_EQ(pc.VideoMode(), 3);
    // Column 5 of row 2 from FillScreen: 'A' + 2 and 10h + 5.
    EXPECT_EQ(pc.CellAt(5, 2), (emu::Cell{'C', 0x15}));

    // Mode 06h is not one the machine has, so both the mode and the cells stay.
    Video(0x0006);
    EXPECT_EQ(pc.VideoMode(), 3);
    EXPECT_EQ(pc.CellAt(5, 2), (emu::Cell{'C', 0x15}));
}

TEST_F(VideoBios, Mode7DrawsIntoB000AndUsesTheMonochromePalette) {
    Video(0x0007);
    Video(0x0200, 0, 0, 0x0102);
    Video(0x0941, 0x0070, 1);
    // Row 1, column 2 is cell 82, at byte 164. Attribute 70h is the high byte and 'A' the low one.
    EXPECT_EQ(pc.WordAt(0xB000, (1 * 80 + 2) * 2), 0x7041);
    EXPECT_EQ(pc.PaletteRegister(7), 0x08);
    // Palette register 7 leads to this entry, so normal text comes out in the same grey as in mode
    // 3.
    EXPECT_EQ(pc.Dac(0x08), (emu::Rgb{42, 42, 42}));
    EXPECT_EQ(pc.Dac(0x18), (emu::Rgb{63, 63, 63}));
}

TEST_F(VideoBios, CursorShapeAndPositionsPerPageAreReadBack) {
    Video(0x0100, 0, 0x2000);
    Video(0x0200, 0x0000, 0, 0x1834);
    // BH is the page. Its position is kept in the word at 0050h + 2 x page, so page 5 uses 005Ah,
    // while the shape at 0060h serves the pages together.
    Video(0x0200, 0x0500, 0, 0x0102);

    const Registers page0 = Video(0x0300, 0x0000);
    EXPECT_EQ(page0.cx, 0x2000);
    EXPECT_EQ(page0.dx, 0x1834);
    EXPECT_EQ(Video(0x0300, 0x0500).dx, 0x0102);
    EXPECT_EQ(pc.WordAt(0x40, 0x50), 0x1834);
    EXPECT_EQ(pc.WordAt(0x40, 0x5A), 0x0102);
    EXPECT_EQ(pc.WordAt(0x40, 0x60), 0x2000);
}

TEST_F(VideoBios, WriteCharacterRepeatsFromTheCursorWithoutMovingItAndReadGivesItBack) {
    Video(0x0200, 0, 0, 0x024E);  // row 2, column 78
    // Four cells from column 78 take the last two of row 2 and go on with the first two of row 3;
    // the fifth cell must still be blank.
    Video(0x0958, 0x001E, 4);
    EXPECT_EQ(pc.CellAt(78, 2), (emu::Cell{'X', 0x1E}));
    EXPECT_EQ(pc.CellAt(79, 2), (emu::Cell{'X', 0x1E}));
    EXPECT_EQ(pc.CellAt(0, 3), (emu::Cell{'X', 0x1E}));
    EXPECT_EQ(pc.CellAt(1, 3), (emu::Cell{'X', 0x1E}));
    EXPECT_EQ(pc.CellAt(2, 3), (emu::Cell{0x20, 0x07}));
    EXPECT_EQ(pc.CursorPosition(0), 0x024E);

    pc.SetCellAt(3, 4, {'q', 0x4F});
    Video(0x0200, 0, 0, 0x0403);
    // The attribute comes back in AH and the character in AL: 4Fh and 'q' (71h).
    EXPECT_EQ(Video(0x0800).ax, 0x4F71);
}

TEST_F(VideoBios, WriteCharacterStopsAtTheEndOfThePage) {
    Video(0x0200, 0, 0, 0x184F);  // the last cell
    // Of the 500 repeats one fits. The rest must neither scroll nor run on into page 1, which
    // starts at 1000h.
    Video(0x0921, 0x0007, 500);
    EXPECT_EQ(pc.CellAt(79, 24).character, '!');
    EXPECT_EQ(pc.WordAt(0xB800, 0x1000), 0x0720);  // page 1 untouched
}

// One scroll call and what it leaves in column 10, a column that lies inside the window of each
// case below.
struct ScrollCase {
    const char* name;
    uint8_t function;  // 06h up, 07h down
    // 0, or a number at or above the window's height, blanks the window.
    uint8_t lines;
    // Bottom and right belong to the window: rows 1 to 4 are four rows.
    uint8_t top, left, bottom, right;
    // Expected character at (column 10, row r) for r = 0..5, with the screen's row r holding
    // 'A' + r before; ' ' for a blank in the fill attribute.
    const char* column10;
};

class Scroll : public PoweredOnPc, public testing::WithParamInterface<ScrollCase> {};

TEST_P(Scroll, MovesTheWindowAndBlanksInTheFillAttribute) {
    const ScrollCase& c = GetParam();
    FillScreen(pc);
    // AH and AL are the function and the line count, BH is the fill attribute 5Eh, and CX and DX
    // are the corners with the row in the high byte.
    Video(MakeWord(c.function, c.lines), 0x5E00, MakeWord(c.top, c.left),
          MakeWord(c.bottom, c.right));
    for (uint8_t row = 0; row < 6; ++row) {
        const emu::Cell cell = pc.CellAt(10, row);
        SCOPED_TRACE(testing::Message() << "row " << int(row));
        EXPECT_EQ(cell.character, static_cast<uint8_t>(c.column10[row]));
        // A moved cell takes its attribute along, 1Ah in column 10; a cell scrolled in has 5Eh.
        EXPECT_EQ(cell.attribute, c.column10[row] == ' ' ? 0x5E : 0x10 + 10);
    }
    // Nothing outside the window, clamped to the screen, changes.
    const unsigned lastRow = std::min<unsigned>(c.bottom, pc.Rows() - 1);
    // A right edge of FFh means column 79 here. Without the clamp, the bounds would claim cells
    // that the screen does not have.
    const unsigned lastColumn = std::min<unsigned>(c.right, pc.Columns() - 1);
    for (uint8_t row = 0; row < pc.Rows(); ++row) {
        for (uint8_t column = 0; column < pc.Columns(); ++column) {
            // The cells of the window were checked in column 10 above; what is left must be
            // exactly what FillScreen put there.
            if (row >= c.top && row <= lastRow && column >= c.left && column <= lastColumn) continue;
            EXPECT_EQ(pc.CellAt(column, row), (emu::Cell{static_cast<uint8_t>('A' + row),
                                                         static_cast<uint8_t>(0x10 + column)}))
                << "column " << int(column) << " row " << int(row);
        }
    }
}

// With a window of rows 1 to 4, which hold BCDE, one line up gives CDE and a blank, and one line
// down gives a blank and BCD. Rows 0 and 5 keep A and F. With the bottom clamped to row 24, rows 3
// to 5 show E, F and G.
INSTANTIATE_TEST_SUITE_P(
    Windows, Scroll,
    testing::Values(ScrollCase{"UpOne", 0x06, 1, 1, 5, 4, 20, "ACDE F"},
                    ScrollCase{"UpTwo", 0x06, 2, 1, 5, 4, 20, "ADE  F"},
                    ScrollCase{"DownOne", 0x07, 1, 1, 5, 4, 20, "A BCDF"},
                    ScrollCase{"ZeroBlanksAll", 0x06, 0, 1, 5, 4, 20, "A    F"},
                    ScrollCase{"HeightBlanksAll", 0x06, 4, 1, 5, 4, 20, "A    F"},
                    ScrollCase{"MoreThanHeightBlanksAll", 0x07, 200, 1, 5, 4, 20, "A    F"},
                    ScrollCase{"ClampedToTheScreen", 0x06, 1, 3, 0, 0xFF, 0xFF, "ABCEFG"},
                    ScrollCase{"RightEdgeClamped", 0x06, 1, 1, 5, 4, 0xFF, "ACDE F"},
                    ScrollCase{"RightEdgeClampedBlanking", 0x07, 0, 1, 5, 4, 0xFF, "A    F"},
                    ScrollCase{"SingleRow", 0x06, 1, 2, 10, 2, 10, "AB DEF"}),
    [](const testing::TestParamInfo<ScrollCase>& info) { return info.param.name; });

TEST_F(VideoBios, ScrollUpOfTheWholeWidthFromRow0KeepsTheRowsThatLeaveTheTop) {
    FillScreen(pc);
    // The window ends at row 10, but it starts in row 0 and is 80 columns wide, which is enough
    // for the two rows pushed out to be kept, topmost first.
    Video(0x0602, 0x0700, 0x0000, 0x0A4F);
    ASSERT_EQ(pc.RemovedRows().size(), 2u);
    EXPECT_EQ(pc.RemovedRows()[0][3], (emu::Cell{'A', 0x13}));
    EXPECT_EQ(pc.RemovedRows()[1][79], (emu::Cell{'B', 0x10 + 79}));

}

// The rows a clear or a scroll takes off the screen, as the host's transcript gets them. The
// screen holds "one", "two", "three" in rows 0-2 before each case.
struct VideoCall {
    // BX, CX and DX default to 0, so a mode set can be written as its AX alone.
    uint16_t ax, bx = 0, cx = 0, dx = 0;
};
struct RemovedRowsCase {
    const char* what;
    // Matters for a clear: it helps decide how many rows count as used.
    uint16_t cursor;  // row high, column low, before the calls
    std::vector<VideoCall> calls;
    std::vector<std::string> removed;  // each row's characters, trailing blanks removed
};

std::string TrimmedCharacters(const std::vector<emu::Cell>& row) {
    std::string text;
    for (const emu::Cell& cell : row) text += static_cast<char>(cell.character);
    // For a row of blanks, find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is
    // an empty string.
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST_F(VideoBios, ScrollsAndClearsKeepTheRowsTheyTakeOffTheScreenInOrder) {
    const VideoCall blankAll = {0x0600, 0x0700, 0x0000, 0x184F};
    // A clear keeps the rows down to the last one with content, or down to the cursor's row if
    // that is lower and the cursor is past column 0. Cursor 0300h therefore gives three rows, and
    // 0305h a fourth, empty one. After a scroll by 1, "one" is already kept; the clear then adds
    // "two", "three" and the blank row 2, which is above the cursor. Windows that start below row
    // 0 or right of column 0 keep nothing, and neither does a scroll down by 1.
    const RemovedRowsCase cases[] = {
        {"scroll up 2", 0x0300, {{0x0602, 0x0700, 0x0000, 0x184F}}, {"one", "two"}},
        {"blank all, cursor below the text", 0x0300, {blankAll}, {"one", "two", "three"}},
        {"blank all, cursor past column 0", 0x0305, {blankAll}, {"one", "two", "three", ""}},
        {"blank all, cursor above the last text", 0x0100, {blankAll}, {"one", "two", "three"}},
        {"blank all by a count of the height", 0x0300, {{0x0619, 0x0700, 0x0000, 0x184F}},
         {"one", "two", "three"}},
        {"blank all by a scroll down", 0x0300, {{0x0700, 0x0700, 0x0000, 0x184F}},
         {"one", "two", "three"}},
        {"blank a window of the top two rows", 0x0300, {{0x0600, 0x0700, 0x0000, 0x014F}},
         {"one", "two"}},
        {"scroll up 1, then blank all", 0x0300, {{0x0601, 0x0700, 0x0000, 0x184F}, blankAll},
         {"one", "two", "three", ""}},
        {"mode set that clears", 0x0300, {{0x0003}}, {"one", "two", "three"}},
        {"mode set to 40 columns", 0x0300, {{0x0001}}, {"one", "two", "three"}},
        {"mode set, cursor on the top-left cell", 0x0000, {{0x0003}}, {"one", "two", "three"}},
        {"scroll of a window below row 0", 0x0300, {{0x0601, 0x0700, 0x0100, 0x184F}}, {}},
        {"blank a window right of column 0", 0x0300, {{0x0600, 0x0700, 0x0001, 0x184F}}, {}},
        {"scroll down 1", 0x0300, {{0x0701, 0x0700, 0x0000, 0x184F}}, {}},
        {"mode set that keeps the screen", 0x0300, {{0x0083}}, {}},
        {"mode set to a mode it does not have", 0x0300, {{0x0006}}, {}},
    };
    for (const RemovedRowsCase& c : cases) {
        // Empties the screen and the list of removed rows, which would otherwise grow from case to
        // case.
        pc.PowerOn();
        const char* texts[] = {"one", "two", "three"};
        for (uint8_t row = 0; row < 3; ++row) {
            for (uint8_t column = 0; texts[row][column] != '\0'; ++column) {
                pc.SetCellAt(column, row, {static_cast<uint8_t>(texts[row][column]), 0x07});
            }
        }
        Video(0x0200, 0, 0, c.cursor);
        // The calls of a case run on one machine without a reset, so a second call finds the
        // screen as the first left it.
        for (const VideoCall& call : c.calls) Video(call.ax, call.bx, call.cx, call.dx);
        std::vector<std::string> removed;
        for (const auto& row : pc.RemovedRows()) removed.push_back(TrimmedCharacters(row));
        // Comparing the whole lists checks the order and the number of rows as well as their text.
        EXPECT_EQ(removed, c.removed) << c.what;
    }
}

TEST_F(VideoBios, AClearKeepsRowsOfBlanksInAnotherAttributeAndTheRowsOfTheModeItLeaves) {
    pc.SetCellAt(0, 4, {' ', 0x1F});  // a blue bar, below the cursor
    Video(0x0600, 0x0700, 0x0000, 0x184F);
    // The bar counts as content although its character is a blank, so rows 0 to 4 are kept, the
    // four plain ones above it included.
    ASSERT_EQ(pc.RemovedRows().size(), 5u);
    EXPECT_EQ(pc.RemovedRows()[4][0], (emu::Cell{' ', 0x1F}));

    Video(0x0001);  // 40 columns
    pc.SetCellAt(39, 0, {'Z', 0x4E});
    Video(0x0003);
    // Five from before and one now: the change to 40 columns found a blank screen with the cursor
    // at the top left and added nothing.
    ASSERT_EQ(pc.RemovedRows().size(), 6u);
    // The row has the width of the mode that was left, not of the one being set.
    EXPECT_EQ(pc.RemovedRows()[5].size(), 40u);
    EXPECT_EQ(pc.RemovedRows()[5][39], (emu::Cell{'Z', 0x4E}));
}

TEST_F(VideoBios, BlinkSelectSetsTheAttributeControllerAndTheModeControlByte) {
    Video(0x1003, 0x0000);
    EXPECT_FALSE(pc.BlinkEnabled());
    // Blinking is bit 5 of this byte, the difference between 29h and 09h.
    EXPECT_EQ(pc.ByteAt(0x40, 0x65), 0x09);
    Video(0x1003, 0x0001);
    EXPECT_TRUE(pc.BlinkEnabled());
    EXPECT_EQ(pc.ByteAt(0x40, 0x65), 0x29);
    Video(0x1003, 0x0002);  // neither: no change
    EXPECT_TRUE(pc.BlinkEnabled());
}

TEST_F(VideoBios, ReadAllPaletteRegistersFills17BytesOnly) {
    std::array<uint8_t, 20> buffer;
    buffer.fill(0xEE);
    // A value of its own in the last register shows that the seventeenth byte, the overscan
    // colour, is really read.
    pc.SetPaletteRegister(16, 0x2A);
    const FarAddress at = AddressOf(buffer.data());
    Video(0x1009, 0, 0, at.offset, at.segment);
    // The three EEh at the end are guards: a write beyond 17 bytes would change them.
    const std::array<uint8_t, 20> expected = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14,
                                              0x07, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D,
                                              0x3E, 0x3F, 0x2A, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(buffer, expected);
}

struct DacBlockCase {
    // Both are words because a count of 256, the whole DAC, does not fit into a byte.
    uint16_t first;
    uint16_t count;
};

class DacBlock : public PoweredOnPc, public testing::WithParamInterface<DacBlockCase> {};

// Writes a block with 1012h and compares the whole DAC with what it held before, then reads the
// same block back with 1017h into a buffer filled with guards.
TEST_P(DacBlock, WriteAndReadTouchExactlyFirstToFirstPlusCountMinusOne) {
    const auto [first, count] = GetParam();
    // One entry longer than the largest block, so that an overrun shows even with a count of 256.
    std::array<uint8_t, 3 * 256 + 3> table;
    // The top two bits are set on purpose: a DAC value has six bits, so C1h must be stored as 01h.
    for (size_t i = 0; i < table.size(); ++i) table[i] = static_cast<uint8_t>(0xC0 | (i % 64));
    std::array<emu::Rgb, 256> before;
    for (int e = 0; e < 256; ++e) before[e] = pc.Dac(static_cast<uint8_t>(e));

    const FarAddress at = AddressOf(table.data());
    Video(0x1012, first, count, at.offset, at.segment);
    for (int e = 0; e < 256; ++e) {
        // The end is exclusive, so a count of 0 puts no entry inside and the DAC must stay as it
        // was.
        const bool inside = e >= first && e < first + count;
        // Below the first entry this wraps to a huge index; the conditional expression does not
        // touch the table in that case.
        const size_t i = 3 * (e - first);
        const emu::Rgb written = inside ? emu::Rgb{static_cast<uint8_t>(table[i] & 0x3F),
                                                   static_cast<uint8_t>(table[i + 1] & 0x3F),
                                                   static_cast<uint8_t>(table[i + 2] & 0x3F)}
                                        : before[e];
        ASSERT_EQ(pc.Dac(static_cast<uint8_t>(e)), written) << e;
    }

    std::array<uint8_t, 3 * 256 + 3> readBack;
    // EEh is above 3Fh, so it cannot be mistaken for a value read from the DAC.
    readBack.fill(0xEE);
    const FarAddress to = AddressOf(readBack.data());
    Video(0x1017, first, count, to.offset, to.segment);
    for (size_t i = 0; i < readBack.size(); ++i) {
        // The read fills 3 x count bytes: entry 17 with count 40 gives 120, and byte 120 must
        // still be the guard.
        ASSERT_EQ(readBack[i], i < 3u * count ? (table[i] & 0x3F) : 0xEE) << i;
    }
}

// The edges are the whole DAC, all but its last entry, the last entry alone and an empty block.
INSTANTIATE_TEST_SUITE_P(Blocks, DacBlock,
                         testing::Values(DacBlockCase{0, 255}, DacBlockCase{0, 256},
                                         DacBlockCase{5, 1}, DacBlockCase{17, 40},
                                         DacBlockCase{255, 1}, DacBlockCase{9, 0}),
    [](const testing::TestParamInfo<DacBlockCase>& info) {
                             return "First" + std::to_string(info.param.first) + "Count" +
                                    std::to_string(info.param.count);
                         });

TEST_F(VideoBios, GraphicsModeKeepsTheCharactersTheBiosDrawsAsAGrid) {
    Video(0x0013);
    Video(0x0200, 0, 0, 0x0327);  // row 3, column 39
    // Column 39 is the last of 40, so the second character goes to the start of row 4.
    Video(0x0941, 0x000C, 2);
    EXPECT_EQ(pc.CellAt(39, 3), (emu::Cell{'A', 0x0C}));
    EXPECT_EQ(pc.CellAt(0, 4), (emu::Cell{'A', 0x0C}));
    EXPECT_EQ(Video(0x0800).ax, 0x0041);  // no attribute to read back from pixels
    EXPECT_EQ(pc.RowText(3).substr(38), " A");

    // The full 40 x 25 window, up one line: the 'A' of row 3 is then in row 2, and the bottom row
    // is blank in the fill attribute 0 given in BH.
    Video(0x0601, 0x0000, 0x0000, 0x1827);
    EXPECT_EQ(pc.CellAt(39, 2), (emu::Cell{'A', 0x0C}));
    EXPECT_EQ(pc.CellAt(39, 24), (emu::Cell{0x20, 0x00}));
    EXPECT_EQ(pc.RemovedRows().size(), 1u);
    // This is where the 'A' would lie if it had been written as a 40-column text cell.
    EXPECT_EQ(pc.ByteAt(0xB800, (3 * 40 + 39) * 2), 0x20);  // the BIOS drew no text cell
}

TEST_F(VideoBios, TeletypeDrawsAdvancesAndScrollsAtTheBottom) {
    // Teletype output in text mode leaves the attribute of the cell as it is, so the 1Fh set here
    // has to turn up under the 'A'.
    pc.SetCellAt(79, 24, {' ', 0x1F});
    Video(0x0200, 0, 0, 0x184F);
    Video(0x0E41);
    EXPECT_EQ(pc.CellAt(79, 23), (emu::Cell{'A', 0x1F}));  // drawn, then scrolled up a row
    // Past the last column of the bottom row the cursor goes to column 0 of the same row, since
    // the text has moved up.
    EXPECT_EQ(pc.CursorPosition(0), 0x1800);
    // Checked before the line feed below, which scrolls again.
    EXPECT_EQ(pc.RemovedRows().size(), 1u);
    Video(0x0E0D);
    Video(0x0E0A);
    Video(0x0E08);
    // Carriage return and backspace have nowhere to go from column 0, and a line feed in the
    // bottom row scrolls instead of moving the cursor.
    EXPECT_EQ(pc.CursorPosition(0), 0x1800);
}

struct PageCase {
    uint8_t mode;
    uint8_t al;        // 05h
    uint8_t page;      // the page active after it (a number above 7 changes nothing)
    // Page number times page size: 2 x 1000h in mode 3, 7 x 0800h in mode 1.
    uint16_t offset;   // 004Eh
    uint16_t segment;  // where the page's first cell lies
};

class ActivePage : public PoweredOnPc, public testing::WithParamInterface<PageCase> {};

// Selects a page, writes 'P' there in attribute 4Eh and then sends 'Q' by teletype with BH = 0.
// The word 4E51h at the page's offset shows that 'Q' replaced 'P' on the selected page and kept
// its attribute.
TEST_P(ActivePage, MovesThePageOffsetAndTheWritesOfTheActivePage) {
    const PageCase& c = GetParam();
    Video(c.mode);
    Video(MakeWord(0x05, c.al));
    EXPECT_EQ(pc.ActivePage(), c.page);
    EXPECT_EQ(pc.WordAt(0x40, 0x4E), c.offset);

    Video(0x0200, MakeWord(c.page, 0), 0, 0x0000);
    Video(0x0950, MakeWord(c.page, 0x4E), 1);
    Video(0x0E51, 0x0000);  // teletype draws on the active page, whatever BH says
    EXPECT_EQ(pc.WordAt(c.segment, c.offset), 0x4E51);
    EXPECT_EQ(pc.CursorPosition(c.page), 0x0001);
    // RowText follows the active page, so it sees the 'Q' as well.
    EXPECT_EQ(pc.RowText(0).substr(0, 2), "Q ");
    // With another page active, the first cell of page 0 must still be blank. On page 0 itself
    // that cell is the one just written.
    if (c.page != 0) {
        EXPECT_EQ(pc.WordAt(c.segment, 0), 0x0720);
    }
}

// The numbers 8 and 9 leave page 0 active; taking just their low three bits would pass for 8 but
// select page 1 for 9.
INSTANTIATE_TEST_SUITE_P(Pages, ActivePage,
                         testing::Values(PageCase{0x03, 0, 0, 0x0000, 0xB800},
                                         PageCase{0x03, 2, 2, 0x2000, 0xB800},
                                         PageCase{0x03, 8, 0, 0x0000, 0xB800},
                                         PageCase{0x03, 9, 0, 0x0000, 0xB800},
                                         PageCase{0x01, 7, 7, 0x3800, 0xB800},
                                         PageCase{0x07, 1, 1, 0x1000, 0xB000}),
                         [](const testing::TestParamInfo<PageCase>& info) {
                             return "Mode" + std::to_string(info.param.mode) + "Al" +
                                    std::to_string(info.param.al);
                         });

TEST_F(VideoBios, WriteCharacterOnlyKeepsTheAttributesInTextAndDrawsInColourInGraphics) {
    pc.SetCellAt(10, 2, {'x', 0x1E});
    pc.SetCellAt(11, 2, {'y', 0x2F});
    Video(0x0200, 0, 0, 0x020A);
    // BL holds 70h, and none of the three cells may take it: they keep 1Eh, 2Fh and 07h. The
    // fourth cell is past the count.
    Video(0x0A63, 0x0070, 3);
    EXPECT_EQ(pc.CellAt(10, 2), (emu::Cell{'c', 0x1E}));
    EXPECT_EQ(pc.CellAt(11, 2), (emu::Cell{'c', 0x2F}));
    EXPECT_EQ(pc.CellAt(12, 2), (emu::Cell{'c', 0x07}));
    EXPECT_EQ(pc.CellAt(13, 2), (emu::Cell{' ', 0x07}));
    EXPECT_EQ(pc.CursorPosition(0), 0x020A);

    Video(0x0013);
    Video(0x0200, 0, 0, 0x0501);
    Video(0x0A42, 0x000E, 1);
    EXPECT_EQ(pc.CellAt(1, 5), (emu::Cell{'B', 0x0E}));
    // Function 0Ah did not move the cursor, so the 'C' lands on the 'B' and takes its own colour
    // from BL.
    Video(0x0E43, 0x0009);
    EXPECT_EQ(pc.CellAt(1, 5), (emu::Cell{'C', 0x09}));
}

// In a graphics mode a read gives the first character whose glyph the cell shows: with a font
// in which 05h looks like 02h, a drawn 05h reads back as 02h.
TEST_F(VideoBios, GraphicsReadGivesTheFirstCharacterWithTheDrawnGlyph) {
    std::array<uint8_t, 256 * 8> font;
    // The eight lines of character n all hold the byte n, so at first no two glyphs are alike.
    for (size_t i = 0; i < font.size(); ++i) font[i] = static_cast<uint8_t>(i / 8);
    for (size_t line = 0; line < 8; ++line) font[5 * 8 + line] = 2;
    Video(0x0013);
    const FarAddress at = AddressOf(font.data());
    Video(0x1121, 0x0002, 8, 0, at.segment, at.offset);  // 25 rows of 8 lines
    for (uint8_t character : {0x05, 0x02, 0x06, 0xFF}) {
        Video(0x0200, 0, 0, 0x0000);
        Video(MakeWord(0x09, character), 0x000C, 1);
        // AH is 0 because a graphics cell gives no attribute. The other characters have glyphs of
        // their own and must come back as themselves, up to FFh, the last one a search can reach.
        EXPECT_EQ(Video(0x0800).ax, character == 5 ? 0x0002 : character) << int(character);
    }
}

}  // namespace
