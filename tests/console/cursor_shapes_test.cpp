// SPDX-License-Identifier: MIT
// Cursor shapes: the BIOS cursor type, the font-dependent named shapes, hiding and restoring.
#include <gtest/gtest.h>

#include <string>

#include "console/console_device.h"
#include "console/console_state.h"
#include "console/cursor.h"
#include "console/cursor_shapes.h"
#include "console_fixture.h"

namespace {

using emu::Pc;

// Checks the shapes the console gives the cursor and that setting one does not lose the console's
// own cursor position. The named shapes are called through function pointers, so one test covers
// them at several character heights. The other tests change font, mode or window between calls and
// compare Console with the BIOS's cursor, which may differ while the cursor is hidden.
struct NamedShape {
    const char* name;
    void (*operation)();
};

const NamedShape kUnderline{"Underline", UnderlineCursor};
const NamedShape kHalfBlock{"HalfBlock", HalfBlockCursor};
const NamedShape kFullBlock{"FullBlock", FullBlockCursor};
const NamedShape kBlock{"Block", BlockCursor};

struct ShapeCase {
    NamedShape shape;
    uint8_t characterHeight;
    uint16_t expected;
};

class FontShape : public ConsoleTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(FontShape, IsComputedFromTheCharacterHeightAtTheCall) {
    const ShapeCase& c = GetParam();
    // The height is planted in the BIOS data without loading a font, which also allows heights
    // such as 15.
    Pc().SetByteAt(kBiosDataSegment, 0x85, c.characterHeight);
    c.shape.operation();
    const auto calls = Pc().InterruptCalls(0x10);
    // Setting a shape takes two calls: the shape set, then a cursor read.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].ax & 0xFF00, 0x0100);
    EXPECT_EQ(calls[0].cx, c.expected);
    EXPECT_EQ(calls[1].ax & 0xFF00, 0x0300);
    EXPECT_EQ(Pc().CursorShape(), c.expected);
    EXPECT_EQ(Console.CursorShape, c.expected);
    EXPECT_EQ(Console.StartCursorShape, 0x0607);
}

// The high byte is the first line and the low byte the last. The last equals the height, the
// underline starts two lines above it, and the half block starts at half the height, rounded down:
// 15 gives 7, so 0x070F.
INSTANTIATE_TEST_SUITE_P(
    Heights, FontShape,
    ::testing::Values(ShapeCase{kUnderline, 16, 0x0E10}, ShapeCase{kHalfBlock, 16, 0x0810},
                      ShapeCase{kFullBlock, 16, 0x0010}, ShapeCase{kBlock, 16, 0x0010},
                      ShapeCase{kUnderline, 14, 0x0C0E}, ShapeCase{kHalfBlock, 14, 0x070E},
                      ShapeCase{kFullBlock, 14, 0x000E}, ShapeCase{kBlock, 14, 0x000E},
                      ShapeCase{kUnderline, 8, 0x0608}, ShapeCase{kHalfBlock, 8, 0x0408},
                      ShapeCase{kFullBlock, 8, 0x0008}, ShapeCase{kBlock, 8, 0x0008},
                      ShapeCase{kHalfBlock, 15, 0x070F}),
    [](const auto& info) {
        return std::string(info.param.shape.name) + std::to_string(info.param.characterHeight);
    });

class CursorShapes : public ConsoleTest {};

TEST_F(CursorShapes, FollowAFontChangeWithoutAnyOtherCall) {
    UnderlineCursor();
    EXPECT_EQ(Console.CursorShape, 0x0E10);
    Pc().LoadRomFontForTest(8);
    HalfBlockCursor();
    EXPECT_EQ(Console.CursorShape, 0x0408);
    UnderlineCursor();
    EXPECT_EQ(Console.CursorShape, 0x0608);
}

// 350 scan lines chosen before a mode set (int 10h AH = 12h BL = 30h, AL = 1) give the mode the
// 8x14 font; the 8x8 font loaded after it gives 43 rows, whose cells the shapes follow too.
TEST_F(CursorShapes, FollowTheScanLinesOfTheModeSet) {
    Registers select{};
    select.ax = 0x1201;
    select.bx = 0x0030;
    CallVideoBios(select);
    SetTextMode(0x0003);
    UnderlineCursor();
    EXPECT_EQ(Console.CursorShape, 0x0C0E);
    SetTextMode(0x0803);
    // 350 / 8 leaves 43 full rows.
    EXPECT_EQ(Pc().Rows(), 43);
    HalfBlockCursor();
    EXPECT_EQ(Console.CursorShape, 0x0408);
}

TEST_F(CursorShapes, HideThenRestoreGivesTheStartShapeBack) {
    HideCursor();
    EXPECT_EQ(Console.CursorShape, kHiddenCursorShape);
    EXPECT_EQ(Pc().CursorShape(), kHiddenCursorShape);
    RestoreCursor();
    EXPECT_EQ(Console.CursorShape, Console.StartCursorShape);
    EXPECT_EQ(Pc().CursorShape(), 0x0607);
}

TEST_F(CursorShapes, HiddenCursorStaysBehindUnderDirectWritesUntilRestored) {
    MoveCursor(3, 2);
    HideCursor();
    WriteText("abc");
    MoveCursor(10, 10);
    CarriageReturn();
    // Still where MoveCursor(3, 2) put it before hiding; the later text and moves changed the
    // console's cursor alone.
    EXPECT_EQ(Pc().CursorPosition(0), PackCell(2, 1));
    RestoreCursor();
    MoveCursor(20, 5);
    EXPECT_EQ(Pc().CursorPosition(0), PackCell(19, 4));
}

// The console keeps its own cursor when the BIOS's cursor is somewhere else: under a window
// away from the screen's corner, and after hidden direct writes.
TEST_F(CursorShapes, SettingAShapeKeepsTheConsolesCursor) {
    // The window's corner is column 10, row 5 of the screen, so console and BIOS positions differ
    // from here on.
    SetWindow(11, 6, 40, 20);
    MoveCursor(3, 2);
    UnderlineCursor();
    EXPECT_EQ(Console.CursorColumn, 2);
    EXPECT_EQ(Console.CursorRow, 1);

    HideCursor();
    WriteText("moved");
    FullBlockCursor();
    // Five characters after column 2 give 7. The BIOS cursor was left behind, so taking its
    // position after the shape call would lose this.
    EXPECT_EQ(Console.CursorColumn, 7);
    EXPECT_EQ(Console.CursorRow, 1);
    WriteText("!");
    // Column 10 + 7 and row 5 + 1 give the screen cell (17, 6).
    EXPECT_EQ(Pc().CellAt(17, 6).character, '!');
}

}  // namespace
