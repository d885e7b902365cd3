// SPDX-License-Identifier: MIT
// The smallest example: a window white on blue with its line, the rest of the screen untouched.
#include <gtest/gtest.h>

#include "platform/emu/machine.h"
#include "runtime/program_entry.h"

namespace {

TEST(HelloWindow, FillsItsWindowWhiteOnBlueAndWritesTheLineInIt) {
    emu::Machine& pc = emu::Pc();
    pc.PowerOn();
    pc.SetCellAt(19, 9, {'x', 0x07});  // left of the window
    pc.SetCellAt(60, 11, {'y', 0x07});  // right of it
    ASSERT_EQ(emu::RunProgram(ProgramEntry, ""), 0);

    const std::string line = " Hello from a window.";
    for (uint8_t row = 9; row <= 11; ++row) {
        for (uint8_t column = 20; column <= 59; ++column) {
            const size_t i = column - 20u;
            const uint8_t expected = row == 9 && i < line.size() ? line[i] : ' ';
            ASSERT_EQ(pc.CellAt(column, row), (emu::Cell{expected, 0x1F}))
                << "column " << int(column) << ", row " << int(row);
        }
    }
    EXPECT_EQ(pc.CellAt(19, 9), (emu::Cell{'x', 0x07}));
    EXPECT_EQ(pc.CellAt(60, 11), (emu::Cell{'y', 0x07}));
    EXPECT_EQ(pc.CellAt(20, 8), (emu::Cell{' ', 0x07}));
    EXPECT_EQ(pc.CellAt(20, 12), (emu::Cell{' ', 0x07}));
    // The line end leaves the cursor on the window's second row, where the shut-down places the
    // hardware cursor.
    EXPECT_EQ(pc.CursorPosition(0), 0x0A14);
}

}  // namespace
