// SPDX-License-Identifier: MIT
// The cursor in the window: wrapping, scrolling at the bottom, the window, absolute moves, tabs
// and the hardware cursor rule.
#include <gtest/gtest.h>

#include <string>

#include "console/console_state.h"
#include "console/cursor.h"
#include "console_fixture.h"

namespace {

using emu::Cell;
using emu::Pc;

// Fills the whole screen with one letter per row, in attribute 0x20 + row.
void FillScreenByRows() {
    // Row 0 becomes 'a' in 20h and row 24 becomes 'y' in 38h, so after a scroll either half of a
    // cell tells which row it came from.
    for (uint8_t row = 0; row < 25; ++row) {
        for (uint8_t column = 0; column < 80; ++column) {
            Pc().SetCellAt(column, row, Cell{static_cast<uint8_t>('a' + row), static_cast<uint8_t>(0x20 + row)});
        }
    }
}

class Cursor : public ConsoleTest {};

// Window corners are one-based and inclusive, so this window covers screen columns 10..19 and rows
// 2..5. MoveCursor counts from one inside the window, which makes (10, 4) the screen cell (19, 5),
// its last one. 'Z' is drawn there and the scroll carries it up to row 4; the freed row is blanked
// in CurrentAttr.
TEST_F(Cursor, BottomRightCellScrollsTheWindowWhenScrollAtBottomIsOn) {
    FillScreenByRows();
    SetWindow(11, 3, 20, 6);
    Console.CurrentAttr = 0x4F;
    MoveCursor(10, 4);
    PutChar('Z');
    // Inside the window every row moved up one; outside nothing moved.
    EXPECT_EQ(Pc().CellAt(10, 2), (Cell{'d', 0x23}));
    EXPECT_EQ(Pc().CellAt(19, 3), (Cell{'e', 0x24}));
    EXPECT_EQ(Pc().CellAt(19, 4), (Cell{'Z', 0x4F}));
    EXPECT_EQ(Pc().CellAt(10, 5), (Cell{' ', 0x4F}));
    EXPECT_EQ(Pc().CellAt(19, 5), (Cell{' ', 0x4F}));
    // These three cells touch the window on its left, right and lower sides, so a scroll rectangle
    // one cell too large there would change one of them.
    EXPECT_EQ(Pc().CellAt(9, 2), (Cell{'c', 0x22}));
    EXPECT_EQ(Pc().CellAt(20, 5), (Cell{'f', 0x25}));
    EXPECT_EQ(Pc().CellAt(10, 6), (Cell{'g', 0x26}));
    // The cursor fields are zero-based and relative to the window: row 3 is its last row, which
    // the hardware cursor sees as screen row 5.
    EXPECT_EQ(Console.CursorColumn, 0);
    EXPECT_EQ(Console.CursorRow, 3);
    EXPECT_EQ(Pc().CursorPosition(0), PackCell(10, 5));
}

// Without the scroll 'Z' stays in the window's last cell, the rows keep their letters and the
// cursor goes back to the window's first cell.
TEST_F(Cursor, BottomRightCellReturnsToTheTopLeftWhenScrollAtBottomIsOff) {
    FillScreenByRows();
    SetWindow(11, 3, 20, 6);
    Console.ScrollAtBottom = 0;
    MoveCursor(10, 4);
    // Clearing the log here makes the count of function 06h, the BIOS scroll up, cover PutChar
    // alone.
    Pc().ClearLog();
    PutChar('Z');
    EXPECT_EQ(Pc().CellAt(19, 5), (Cell{'Z', 0x07}));
    EXPECT_EQ(Pc().CellAt(10, 2), (Cell{'c', 0x22}));
    EXPECT_EQ(Pc().CountVideoCalls(0x06), 0u);
    EXPECT_EQ(Console.CursorColumn, 0);
    EXPECT_EQ(Console.CursorRow, 0);
}

// ScrollAtBottom decides what a wrap past the last cell does, but a line feed on the bottom row
// scrolls whatever it holds. The column is kept: column 3 of the window is screen column 10 + 3 =
// 13 before and after.
TEST_F(Cursor, LineFeedOnTheBottomRowScrollsEvenWhenScrollAtBottomIsOff) {
    FillScreenByRows();
    SetWindow(11, 3, 20, 6);
    Console.CurrentAttr = 0x4F;
    Console.ScrollAtBottom = 0;
    MoveCursor(4, 4);
    LineFeed();
    EXPECT_EQ(Pc().CellAt(10, 2), (Cell{'d', 0x23}));
    EXPECT_EQ(Pc().CellAt(19, 4), (Cell{'f', 0x25}));
    EXPECT_EQ(Pc().CellAt(10, 5), (Cell{' ', 0x4F}));
    EXPECT_EQ(Pc().CellAt(9, 2), (Cell{'c', 0x22}));
    EXPECT_EQ(Console.CursorColumn, 3);
    EXPECT_EQ(Console.CursorRow, 3);
    EXPECT_EQ(Pc().CursorPosition(0), PackCell(13, 5));
}

// Column 10 of window row 2 is screen cell (19, 3). The wrap happens at the window's right edge,
// not the screen's, and needs no scroll because rows remain below.
TEST_F(Cursor, LastColumnOfAnotherRowWrapsToTheNextRow) {
    SetWindow(11, 3, 20, 6);
    MoveCursor(10, 2);
    PutChar('x');
    EXPECT_EQ(Pc().CellAt(19, 3).character, 'x');
    EXPECT_EQ(Console.CursorColumn, 0);
    EXPECT_EQ(Console.CursorRow, 2);
}

// The first pair is what MoveCursor is given, counted from one; the second is the zero-based
// position it must store.
struct MoveCase {
    uint8_t column1, row1;
    uint8_t column, row;
};

class MoveCursorWraps : public ConsoleTest, public ::testing::WithParamInterface<MoveCase> {};

// No window is set here, so window and screen positions coincide and one pair serves for both the
// stored and the hardware cursor. The getters count from one again.
TEST_P(MoveCursorWraps, IntoTheWindow) {
    const MoveCase& c = GetParam();
    MoveCursor(c.column1, c.row1);
    EXPECT_EQ(Console.CursorColumn, c.column);
    EXPECT_EQ(Console.CursorRow, c.row);
    EXPECT_EQ(GetCursorColumn(), c.column + 1);
    EXPECT_EQ(GetCursorRow(), c.row + 1);
    EXPECT_EQ(Pc().CursorPosition(0), PackCell(c.column, c.row));
}

// A position past the edge wraps by remainder: column 100 gives (100 - 1) mod 80 = 19 and row 30
// gives (30 - 1) mod 25 = 4. Zero is a case of its own and lands on 0; wrapping the byte 0 - 1 =
// 255 would have given column 15 and row 5.
INSTANTIATE_TEST_SUITE_P(Positions, MoveCursorWraps,
                         ::testing::Values(MoveCase{1, 1, 0, 0}, MoveCase{80, 25, 79, 24},
                                           MoveCase{81, 1, 0, 0}, MoveCase{100, 30, 19, 4},
                                           MoveCase{200, 60, 39, 9}, MoveCase{255, 255, 14, 4},
                                           MoveCase{0, 0, 0, 0}),
    [](const testing::TestParamInfo<MoveCase>& info) {
                             return "Column" + std::to_string(info.param.column1) + "Row" +
                                    std::to_string(info.param.row1);
                         });

struct WindowCase {
    uint8_t left, top, right, bottom;
};

class SetWindowRefuses : public ConsoleTest, public ::testing::WithParamInterface<WindowCase> {};

// A refused call must change nothing: the earlier window and cursor stay as they were, and the
// empty log shows that the hardware cursor was not placed again either.
TEST_P(SetWindowRefuses, CornersOutsideTheRules) {
    const WindowCase& c = GetParam();
    SetWindow(3, 4, 30, 20);
    MoveCursor(5, 6);
    Pc().ClearLog();
    SetWindow(c.left, c.top, c.right, c.bottom);
    EXPECT_EQ(Console.WindowTopLeft, PackCell(2, 3));
    EXPECT_EQ(Console.WindowBottomRight, PackCell(29, 19));
    EXPECT_EQ(Console.CursorColumn, 4);
    EXPECT_EQ(Console.CursorRow, 5);
    EXPECT_TRUE(Pc().Log().empty());
}

// In order: right before left, right past column 80, bottom past row 25, left of zero, top of
// zero, and bottom above top.
INSTANTIATE_TEST_SUITE_P(Corners, SetWindowRefuses,
                         ::testing::Values(WindowCase{10, 5, 9, 20}, WindowCase{1, 1, 81, 25},
                                           WindowCase{1, 1, 80, 26}, WindowCase{0, 1, 10, 10},
                                           WindowCase{1, 0, 10, 10}, WindowCase{1, 8, 10, 7}),
    [](const testing::TestParamInfo<WindowCase>& info) {
                             const WindowCase& c = info.param;
                             return "From" + std::to_string(c.left) + "_" + std::to_string(c.top) +
                                    "To" + std::to_string(c.right) + "_" + std::to_string(c.bottom);
                         });

// The cursor is first moved away, so that column 1 after each SetWindow can only come from the
// call. Position (1, 1) of the second window is screen cell (69, 19), where the next character
// must land.
TEST_F(Cursor, SetWindowPutsTheCursorOnTheWindowsTopLeftCell) {
    MoveCursor(40, 20);
    SetWindow(1, 1, 80, 25);
    EXPECT_EQ(GetCursorColumn(), 1);
    SetWindow(70, 20, 80, 25);
    EXPECT_EQ(Console.WindowTopLeft, PackCell(69, 19));
    EXPECT_EQ(Console.WindowBottomRight, PackCell(79, 24));
    EXPECT_EQ(GetCursorColumn(), 1);
    EXPECT_EQ(GetCursorRow(), 1);
    EXPECT_EQ(Pc().CursorPosition(0), PackCell(69, 19));
    PutChar('w');
    EXPECT_EQ(Pc().CellAt(69, 19).character, 'w');
}

// The cursor still stands in column 0 from the start of the test. Backspace neither wraps to the
// previous row nor places the hardware cursor.
TEST_F(Cursor, BackspaceAtColumnZeroDoesNothing) {
    Backspace();
    EXPECT_EQ(Console.CursorColumn, 0);
    EXPECT_TRUE(Pc().Log().empty());
}

// The start column is zero-based, and blanks is how many spaces the tab must write, which is also
// how far the cursor moves.
struct TabCase {
    uint8_t width;
    uint8_t startColumn;
    uint8_t blanks;
};

class TabForwardStops : public ConsoleTest, public ::testing::WithParamInterface<TabCase> {};

// Each blank is one store to video memory in CurrentAttr, so a tab overwrites what it passes
// instead of merely moving the cursor.
TEST_P(TabForwardStops, AtMultiplesOfTheWidth) {
    const TabCase& c = GetParam();
    Console.TabWidth = c.width;
    Console.CurrentAttr = 0x5A;
    MoveCursor(static_cast<uint8_t>(c.startColumn + 1), 1);
    Pc().ClearLog();
    TabForward();
    EXPECT_EQ(Pc().CountVideoMemoryStores(), c.blanks);
    EXPECT_EQ(Console.CursorColumn, c.startColumn + c.blanks);
    for (uint8_t i = 0; i < c.blanks; ++i) {
        EXPECT_EQ(Pc().CellAt(static_cast<uint8_t>(c.startColumn + i), 0), (Cell{' ', 0x5A}));
    }
}

// Counted from one, the stops are the multiples of the width. From column 0 with width 8 the tab
// writes 7 blanks and stops on column 7, the eighth; from there it goes a full 8 further. Widths 0
// and 128 write nothing and leave the cursor in place.
INSTANTIATE_TEST_SUITE_P(Widths, TabForwardStops,
                         ::testing::Values(TabCase{8, 0, 7}, TabCase{8, 7, 8}, TabCase{8, 8, 7},
                                           TabCase{8, 14, 1}, TabCase{1, 3, 1}, TabCase{3, 4, 1},
                                           TabCase{0, 3, 0}, TabCase{128, 3, 0}),
    [](const testing::TestParamInfo<TabCase>& info) {
                             return "Width" + std::to_string(info.param.width) + "FromColumn" +
                                    std::to_string(info.param.startColumn);
                         });

// Under direct writes the moves place the hardware cursor unless the shape is exactly 2000h.
struct MoveOperation {
    const char* name;
    void (*operation)();
};

struct HiddenCase {
    MoveOperation move;
    uint16_t shape;
    size_t placements;
};

class HiddenCursorMoves : public ConsoleTest, public ::testing::WithParamInterface<HiddenCase> {};

// The start at (5, 5) leaves room for Backspace, which does nothing in column 0. The shape is
// changed only after that move. Comparing both counts with the same number shows that placing the
// cursor by function 02h is the only video call a move makes.
TEST_P(HiddenCursorMoves, PlaceTheHardwareCursorOnlyWhenVisible) {
    const HiddenCase& c = GetParam();
    MoveCursor(5, 5);
    Console.CursorShape = c.shape;
    Pc().ClearLog();
    c.move.operation();
    EXPECT_EQ(Pc().CountVideoCalls(0x02), c.placements);
    EXPECT_EQ(Pc().InterruptCalls(0x10).size(), c.placements);
    if (c.placements != 0) {
        EXPECT_EQ(Pc().CursorPosition(0), ConsoleCursorOnScreen());
    }
}

const MoveOperation kMoves[] = {
    {"MoveCursor", [] { MoveCursor(9, 9); }},
    {"CarriageReturn", CarriageReturn},
    {"LineFeed", LineFeed},
    {"Backspace", Backspace},
};

// Shape 2607h contains the 2000h bit but is not equal to 2000h, so a check of that bit alone would
// fail the last case.
INSTANTIATE_TEST_SUITE_P(
    Moves, HiddenCursorMoves,
    ::testing::Values(HiddenCase{kMoves[0], 0x2000, 0}, HiddenCase{kMoves[1], 0x2000, 0},
                      HiddenCase{kMoves[2], 0x2000, 0}, HiddenCase{kMoves[3], 0x2000, 0},
                      HiddenCase{kMoves[0], 0x0607, 1}, HiddenCase{kMoves[1], 0x0607, 1},
                      HiddenCase{kMoves[2], 0x0607, 1}, HiddenCase{kMoves[3], 0x0607, 1},
                      HiddenCase{kMoves[0], 0x2607, 1}),
    [](const auto& info) {
        // The shape is printed in decimal, so 0607h appears as Shape1543 and 2607h as Shape9735.
        return std::string(info.param.move.name) +
               (info.param.shape == kHiddenCursorShape ? "Hidden" : "Shape" + std::to_string(info.param.shape));
    });

// MoveCursor(79, 25) is screen cell (78, 24), so 'p' and 'q' fill the last two cells of the screen
// and 'r' needs a new row.
TEST_F(Cursor, Mode7DrawsEachCharacterThroughTheBiosAtTheHardwareCursor) {
    StartOn({0x07, 0});
    MoveCursor(79, 25);
    Console.CurrentAttr = 0x70;
    Pc().ClearLog();
    PutChar('p');
    PutChar('q');
    PutChar('r');
    // The third character wrapped past the bottom row and scrolled the screen up one line.
    EXPECT_EQ(Pc().CellAt(78, 23), (Cell{'p', 0x70}));
    EXPECT_EQ(Pc().CellAt(79, 23), (Cell{'q', 0x70}));
    EXPECT_EQ(Pc().CellAt(0, 24), (Cell{'r', 0x70}));
    EXPECT_EQ(Pc().CountVideoCalls(0x09), 3u);
    EXPECT_EQ(Pc().CursorPosition(0), PackCell(1, 24));
    for (const Registers& regs : Pc().InterruptCalls(0x10)) {
        if (HighByte(regs.ax) == 0x09) {
            // Function 09h takes the page in BH and the attribute in BL, here page 0 and 70h. CX
            // is the repeat count and must be 1, or one character would fill several cells.
            EXPECT_EQ(regs.bx, 0x0070);
            EXPECT_EQ(regs.cx, 1);
        }
    }
}

}  // namespace
