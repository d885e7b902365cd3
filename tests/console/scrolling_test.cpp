// SPDX-License-Identifier: MIT
// Scrolling, clearing and insertion on a small filled window.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "console/console_state.h"
#include "console/cursor.h"
#include "console/scrolling.h"
#include "console_fixture.h"
#include "support/case_names.h"

namespace {

using emu::Cell;
using emu::Pc;

// The window: screen columns 2..6, rows 1..4, filled with the letters A..T; every letter has its
// own attribute, so a moved cell shows whether it kept it. Outside the window: '#' in 4Eh.
constexpr uint8_t kLeft = 2, kTop = 1, kWidth = 5, kHeight = 4;
// The letters use 21h..34h and the surroundings 4Eh, so a cell in 1Fh can only have been blanked
// with CurrentAttr.
constexpr uint8_t kBlankAttr = 0x1F;
constexpr Cell kOutside{'#', 0x4E};

// 'A' gives 21h and 'T', the last letter used, 34h.
constexpr uint8_t AttrOfLetter(char letter) { return static_cast<uint8_t>(0x21 + (letter - 'A')); }

using WindowRows = std::array<const char*, kHeight>;  // '.' stands for a blank in kBlankAttr
constexpr WindowRows kFilled = {"ABCDE", "FGHIJ", "KLMNO", "PQRST"};

class ScrollingTest : public ConsoleTest {
protected:
    // The order matters: SetWindow may place the hardware cursor, and the log is cleared last so
    // that the exact call counts in the tests start from nothing.
    void SetUp() override {
        ConsoleTest::SetUp();
        FillScreen();
        // SetWindow counts from one, so the zero-based edges become corners (3, 2) and (7, 5).
        SetWindow(kLeft + 1, kTop + 1, kLeft + kWidth, kTop + kHeight);
        Console.CurrentAttr = kBlankAttr;
        Pc().ClearLog();
    }

    static void FillScreen() {
        for (uint8_t row = 0; row < 25; ++row) {
            for (uint8_t column = 0; column < 80; ++column) Pc().SetCellAt(column, row, kOutside);
        }
        for (uint8_t row = 0; row < kHeight; ++row) {
            for (uint8_t column = 0; column < kWidth; ++column) {
                const char letter = kFilled[row][column];
                Pc().SetCellAt(kLeft + column, kTop + row,
                               Cell{static_cast<uint8_t>(letter), AttrOfLetter(letter)});
            }
        }
    }

    // The whole screen is compared, not just the window, so a cell written or moved outside the
    // window fails as well.
    static void ExpectScreen(const WindowRows& rows) {
        for (uint8_t row = 0; row < 25; ++row) {
            for (uint8_t column = 0; column < 80; ++column) {
                const bool inside = column >= kLeft && column < kLeft + kWidth && row >= kTop &&
                                    row < kTop + kHeight;
                Cell expected = kOutside;
                if (inside) {
                    // The indexes are relative to the window and valid only inside it; elsewhere
                    // the subtraction would leave the array.
                    const char ch = rows[row - kTop][column - kLeft];
                    expected = ch == '.' ? Cell{' ', kBlankAttr}
                                         : Cell{static_cast<uint8_t>(ch), AttrOfLetter(ch)};
                }
                EXPECT_EQ(Pc().CellAt(column, row), expected) << "column " << int(column) << " row "
                                                              << int(row);
            }
        }
    }
};

// The cursor positions are zero-based and relative to the window. The last field is the exact
// number of interrupt 10h calls, which makes a change in how an operation works visible even when
// the screen comes out the same.
struct BlockCase {
    const char* name;
    uint8_t cursorColumn, cursorRow;
    void (*operation)();
    WindowRows rows;
    uint8_t columnAfter, rowAfter;
    size_t videoCalls;
};

class BlockOperation : public ScrollingTest, public ::testing::WithParamInterface<BlockCase> {};

// The cursor is written straight into Console, since MoveCursor would add a video call to the
// count. No stores to video memory are expected: these operations go through the BIOS even where
// PutChar would write directly.
TEST_P(BlockOperation, MovesCellsWithTheirAttributesAndBlanksInCurrentAttr) {
    const BlockCase& c = GetParam();
    Console.CursorColumn = c.cursorColumn;
    Console.CursorRow = c.cursorRow;
    c.operation();
    ExpectScreen(c.rows);
    EXPECT_EQ(Console.CursorColumn, c.columnAfter);
    EXPECT_EQ(Console.CursorRow, c.rowAfter);
    EXPECT_EQ(Pc().InterruptCalls(0x10).size(), c.videoCalls);
    EXPECT_EQ(Pc().CountVideoMemoryStores(), 0u);
}

// The cell-by-cell counts fit four calls for a moved cell and two for a blanked one. InsertChar in
// column 1 moves three cells and blanks one: 3 * 4 + 2 = 14, and InsertColumn does so on four
// rows, 56. ScrollLeft(2) works as two steps of one column, each 4 * (4 * 4 + 2) = 72, together
// 144. Note that zero blanks the whole window for ScrollUp but does nothing for ScrollLeft and
// ScrollRight, and that only ClearWindow moves the cursor.
INSTANTIATE_TEST_SUITE_P(
    Operations, BlockOperation,
    ::testing::Values(
        BlockCase{"ScrollUpOne", 2, 1, [] { ScrollUp(1); },
                  {"FGHIJ", "KLMNO", "PQRST", "....."}, 2, 1, 1},
        BlockCase{"ScrollUpZeroBlanksAll", 2, 1, [] { ScrollUp(0); },
                  {".....", ".....", ".....", "....."}, 2, 1, 1},
        BlockCase{"ScrollUpHeightBlanksAll", 2, 1, [] { ScrollUp(4); },
                  {".....", ".....", ".....", "....."}, 2, 1, 1},
        BlockCase{"ScrollDownTwo", 2, 1, [] { ScrollDown(2); },
                  {".....", ".....", "ABCDE", "FGHIJ"}, 2, 1, 1},
        BlockCase{"ClearWindow", 2, 1, ClearWindow, {".....", ".....", ".....", "....."}, 0, 0,
                  2},
        BlockCase{"ClearToLineEndMidRow", 2, 1, ClearToLineEnd,
                  {"ABCDE", "FG...", "KLMNO", "PQRST"}, 2, 1, 1},
        BlockCase{"ClearToLineEndColumnZero", 0, 1, ClearToLineEnd,
                  {"ABCDE", ".....", "KLMNO", "PQRST"}, 0, 1, 1},
        BlockCase{"InsertLine", 3, 1, InsertLine, {"ABCDE", ".....", "FGHIJ", "KLMNO"}, 3, 1, 1},
        BlockCase{"DeleteLine", 3, 1, DeleteLine, {"ABCDE", "KLMNO", "PQRST", "....."}, 3, 1, 1},
        BlockCase{"InsertLineLastRow", 3, 3, InsertLine, {"ABCDE", "FGHIJ", "KLMNO", "....."},
                  3, 3, 1},
        BlockCase{"DeleteLineLastRow", 3, 3, DeleteLine, {"ABCDE", "FGHIJ", "KLMNO", "....."},
                  3, 3, 1},
        BlockCase{"InsertChar", 1, 2, InsertChar, {"ABCDE", "FGHIJ", "K.LMN", "PQRST"}, 1, 2,
                  14},
        BlockCase{"InsertCharLastColumn", 4, 2, InsertChar, {"ABCDE", "FGHIJ", "KLMN.", "PQRST"},
                  4, 2, 2},
        BlockCase{"DeleteChar", 1, 2, DeleteChar, {"ABCDE", "FGHIJ", "KMNO.", "PQRST"}, 1, 2, 14},
        BlockCase{"DeleteCharLastColumn", 4, 2, DeleteChar, {"ABCDE", "FGHIJ", "KLMN.", "PQRST"},
                  4, 2, 2},
        BlockCase{"InsertColumn", 1, 2, InsertColumn, {"A.BCD", "F.GHI", "K.LMN", "P.QRS"}, 1, 2,
                  56},
        BlockCase{"DeleteColumn", 1, 2, DeleteColumn, {"ACDE.", "FHIJ.", "KMNO.", "PRST."}, 1, 2,
                  56},
        BlockCase{"ScrollLeftTwo", 3, 2, [] { ScrollLeft(2); },
                  {"CDE..", "HIJ..", "MNO..", "RST.."}, 3, 2, 144},
        BlockCase{"ScrollRightTwo", 3, 2, [] { ScrollRight(2); },
                  {"..ABC", "..FGH", "..KLM", "..PQR"}, 3, 2, 144},
        BlockCase{"ScrollLeftZero", 3, 2, [] { ScrollLeft(0); }, kFilled, 3, 2, 0},
        BlockCase{"ScrollRightZero", 3, 2, [] { ScrollRight(0); }, kFilled, 3, 2, 0},
        BlockCase{"ScrollLeftWidthBlanksAll", 3, 2, [] { ScrollLeft(kWidth); },
                  {".....", ".....", ".....", "....."}, 3, 2, 360}),
    [](const auto& info) { return std::string(info.param.name); });

// 'A' is 41h, so with attribute 1Eh the word is 1E41h. The cell is given relative to the window
// and read at screen cell (5, 3).
TEST_F(ScrollingTest, ReadCellReturnsAttributeHighAndCharacterLow) {
    Pc().SetCellAt(kLeft + 3, kTop + 2, Cell{'A', 0x1E});
    Console.CursorColumn = 3;
    Console.CursorRow = 2;
    Console.CursorShape = kHiddenCursorShape;  // ReadCell places the cursor all the same
    EXPECT_EQ(ReadCell(), 0x1E41);
    EXPECT_EQ(Pc().CursorPosition(0), PackCell(kLeft + 3, kTop + 2));
}

struct SeekCase {
    const char* row;
    uint8_t column;
};

class SeekLineEndFinds : public ScrollingTest, public ::testing::WithParamInterface<SeekCase> {};

// The search runs from the right edge of the window towards the left and does not depend on the
// column the cursor started in, here always 2.
TEST_P(SeekLineEndFinds, TheLastCharacterThatIsNotABlank) {
    const SeekCase& c = GetParam();
    for (uint8_t column = 0; column < kWidth; ++column) {
        // Blanks in an attribute of their own: only the code 20h counts.
        Pc().SetCellAt(kLeft + column, kTop + 1, Cell{static_cast<uint8_t>(c.row[column]), 0x70});
    }
    Console.CursorColumn = 2;
    Console.CursorRow = 1;
    SeekLineEnd();
    EXPECT_EQ(Console.CursorColumn, c.column);
    EXPECT_EQ(Console.CursorRow, 1);
    // The scan stops at the window's leftmost cell without reading it.
    uint16_t hardwareCursor = 0;
    // The log is replayed in order: function 02h sets the position, and 08h reads the cell at the
    // last position set. That shows which cells were read.
    for (const Registers& regs : Pc().InterruptCalls(0x10)) {
        if (HighByte(regs.ax) == 0x02) hardwareCursor = regs.dx;
        if (HighByte(regs.ax) == 0x08) {
            EXPECT_NE(hardwareCursor, PackCell(kLeft, kTop + 1)) << "the leftmost cell was read";
        }
    }
    // Without at least one read the check in the loop would pass without having tested anything.
    EXPECT_GE(Pc().CountVideoCalls(0x08), 1u);
}

// A row of blanks and a row with only 'A' both end in column 0, which is why the leftmost cell
// need not be read. Code FFh counts as a character, so the last row ends in column 3.
INSTANTIATE_TEST_SUITE_P(Rows, SeekLineEndFinds,
                         ::testing::Values(SeekCase{"ABC  ", 2}, SeekCase{"     ", 0},
                                           SeekCase{"A    ", 0}, SeekCase{"ABCDE", 4},
                                           SeekCase{" B   ", 1}, SeekCase{"A  \xFF ", 3}),
    NameByField<&SeekCase::row>());

// Without direct writes the BIOS draws at the hardware cursor, so after the cell-by-cell
// operations it must stand on the cursor again.
class BiosDrawnWindow : public ScrollingTest {
protected:
    // This replaces the base class's SetUp instead of extending it: the screen, window and
    // attribute are set up after the start in mode 7. The log is not cleared because the tests on
    // this fixture count no calls.
    void SetUp() override {
        StartOn({0x07, 0});
        FillScreen();
        SetWindow(kLeft + 1, kTop + 1, kLeft + kWidth, kTop + kHeight);
        Console.CurrentAttr = kBlankAttr;
    }
};

// The cell operations leave the hardware cursor on the cursor's cell; the cursor stands on
// column 3 of the window's row 1, and 'x' drawn next must land there. The row shows what the
// operation did and where 'x' went.
struct NextCharacterCase {
    const char* name;
    void (*operation)();
    const char* row;  // window row 1 afterwards, '.' a blank in kBlankAttr
};

class NextCharacterAfter : public BiosDrawnWindow,
                           public ::testing::WithParamInterface<NextCharacterCase> {};

// MoveCursor(4, 2) puts the cursor on the 'I' of "FGHIJ". If an operation left the hardware cursor
// on the last cell it touched, 'x' would be drawn there and not in column 3.
TEST_P(NextCharacterAfter, LandsAtTheCursor) {
    const NextCharacterCase& c = GetParam();
    MoveCursor(4, 2);
    c.operation();
    PutChar('x');
    for (uint8_t column = 0; column < kWidth; ++column) {
        const char ch = c.row[column];
        const Cell expected = ch == '.'   ? Cell{' ', kBlankAttr}
                              : ch == 'x' ? Cell{'x', kBlankAttr}
                                          : Cell{static_cast<uint8_t>(ch), AttrOfLetter(ch)};
        EXPECT_EQ(Pc().CellAt(kLeft + column, kTop + 1), expected) << "column " << int(column);
    }
    // The other rows of the window are searched too, because the column operations and sideways
    // scrolls visit every row and could leave the hardware cursor on one of them.
    for (uint8_t row : {0, 2, 3}) {
        EXPECT_EQ(Pc().RowText(kTop + row).find('x'), std::string::npos) << "row " << int(row);
    }
    EXPECT_EQ(Pc().CursorPosition(0), PackCell(kLeft + 4, kTop + 1));
}

// InsertChar turns "FGHIJ" into "FGH.I", and 'x' then replaces the blank. DeleteChar leaves
// "FGHJ.", where 'x' replaces the 'J'. ScrollRight leaves ".FGHI", and 'x' takes the place of the
// 'H'.
INSTANTIATE_TEST_SUITE_P(
    CellOperations, NextCharacterAfter,
    ::testing::Values(NextCharacterCase{"InsertChar", InsertChar, "FGHxI"},
                      NextCharacterCase{"DeleteChar", DeleteChar, "FGHx."},
                      NextCharacterCase{"InsertColumn", InsertColumn, "FGHxI"},
                      NextCharacterCase{"DeleteColumn", DeleteColumn, "FGHx."},
                      NextCharacterCase{"ScrollLeft", [] { ScrollLeft(1); }, "GHIx."},
                      NextCharacterCase{"ScrollRight", [] { ScrollRight(1); }, ".FGxI"}),
    [](const auto& info) { return std::string(info.param.name); });

// Blanking columns 2 to 4 leaves "AB" in the window's first row. SeekLineEnd stops on the last
// character, not after it, so the cursor stands on 'B' in column 1.
TEST_F(BiosDrawnWindow, NextCharacterLandsAfterTheLineEnd) {
    for (uint8_t column = 2; column < kWidth; ++column) {
        Pc().SetCellAt(kLeft + column, kTop, Cell{' ', 0x07});
    }
    MoveCursor(1, 1);
    SeekLineEnd();
    EXPECT_EQ(Console.CursorColumn, 1);
    // Writing 'B' over itself steps past the end of the text, and '!' then lands in column 2.
    PutChar('B');
    PutChar('!');
    EXPECT_EQ(Pc().RowText(kTop).substr(kLeft, kWidth), "AB!  ");
}

}  // namespace
