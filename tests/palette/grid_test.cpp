// SPDX-License-Identifier: MIT
// "/D": the grid of all 256 attributes, each cell drawn in itself.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "console/console_state.h"
#include "palette/grid.h"
#include "platform/emu/machine.h"
#include "support/program_run.h"
#include "support/screen_text.h"

namespace {

constexpr uint8_t kRowLength = 79;

// Every cell of the 16 grid rows from the top of the screen: the cell of attribute b*16+f shows
// its value in itself; the blanks between cells and after the row carry the saved attribute.
void ExpectGrid(uint8_t savedAttr) {
    for (uint8_t b = 0; b < 16; ++b) {
        char digits[3];
        for (uint8_t f = 0; f < 16; ++f) {
            const uint8_t attr = static_cast<uint8_t>(b * 16 + f);
            std::snprintf(digits, sizeof digits, "%02X", attr);
            const std::string cellText = std::string(" ") + digits + " ";
            EXPECT_EQ(emu::Pc().RowText(b).substr(5 * f, 4), cellText);
            for (uint8_t column = 5 * f; column < 5 * f + 4; ++column) {
                EXPECT_EQ(emu::Pc().CellAt(column, b).attribute, attr)
                    << "row " << int(b) << ", column " << int(column);
            }
            if (f < 15) {
                EXPECT_EQ(emu::Pc().CellAt(5 * f + 4, b), (emu::Cell{' ', savedAttr}));
            }
        }
        EXPECT_EQ(emu::Pc().RowText(b).size(), 80u);
        EXPECT_EQ(TrimmedRow(b).size(), kRowLength - 1u);  // the last cell ends in a blank
    }
    EXPECT_EQ(TrimmedRow(16), "");
    EXPECT_EQ(emu::Pc().CursorPosition(0), 16 << 8);
}

TEST(AttributeGrid, ShowsEveryAttributeInItself) {
    EXPECT_EQ(RunTextpal("/D"), 0);
    ExpectGrid(0x07);
}

TEST(AttributeGrid, KeepsTheSavedAttributeBetweenCells) {
    emu::Pc().PowerOn();
    uint8_t attrAfter = 0;
    RunWithConsole([&] {
        Console.CurrentAttr = 0x4E;
        ShowAttributeGrid();
        attrAfter = Console.CurrentAttr;
    });
    ExpectGrid(0x4E);
    EXPECT_EQ(attrAfter, 0x4E);
}

TEST(AttributeGrid, LeavesBit7AsTypedWhateverTheBlinkSetting) {
    for (const auto& [tail, blinking] : {std::pair{"/B /D", true}, std::pair{"/I /D", false}}) {
        EXPECT_EQ(RunTextpal(tail), 0) << tail;
        EXPECT_EQ(emu::Pc().BlinkEnabled(), blinking) << tail;
        EXPECT_EQ(emu::Pc().CellAt(5 * 3 + 1, 9).attribute, 0x93) << tail;
        EXPECT_EQ(emu::Pc().RowText(9).substr(15, 4), " 93 ") << tail;
    }
}

}  // namespace
