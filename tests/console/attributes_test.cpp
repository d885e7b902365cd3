// SPDX-License-Identifier: MIT
// The operations on CurrentAttr.
#include <gtest/gtest.h>

#include "console/attributes.h"
#include "console/console_state.h"
#include "console/cursor.h"
#include "console_fixture.h"

namespace {

using emu::Cell;
using emu::Pc;

// Checks the operations that change Console.CurrentAttr, first alone and then between drawing
// calls. Each AttributeCase gives a starting byte, the change to run and the byte expected, and
// the shared test also requires StartAttr and the emulated machine's log to stay untouched. The
// last test draws before and after changes, to show that cells already on the screen keep their
// attribute.
struct AttributeCase {
    const char* name;
    uint8_t before;
    void (*change)();
    uint8_t after;
};

class AttributeChange : public ConsoleTest, public ::testing::WithParamInterface<AttributeCase> {};

TEST_P(AttributeChange, TouchesOnlyItsBits) {
    const AttributeCase& c = GetParam();
    Console.CurrentAttr = c.before;
    c.change();
    EXPECT_EQ(Console.CurrentAttr, c.after);
    EXPECT_EQ(Console.StartAttr, 0x07);
    EXPECT_TRUE(Pc().Log().empty());
}

// The low nibble is the foreground, with intensity in bit 3, and the high nibble the background:
// SetForeground(0x02) on 0x9F keeps 0x90 and gives 0x92.
INSTANTIATE_TEST_SUITE_P(
    Operations, AttributeChange,
    ::testing::Values(
        AttributeCase{"ForegroundTakesTheLowNibble", 0x07, [] { SetForeground(0x1E); }, 0x0E},
        AttributeCase{"ForegroundKeepsBlinkBit", 0x9F, [] { SetForeground(0x02); }, 0x92},
        AttributeCase{"BackgroundNineSetsBit7", 0x07, [] { SetBackground(9); }, 0x97},
        AttributeCase{"BackgroundIgnoresHighNibble", 0x07, [] { SetBackground(0x10); }, 0x07},
        AttributeCase{"BackgroundKeepsForeground", 0xFE, [] { SetBackground(0x01); }, 0x1E},
        AttributeCase{"ClearIntensity", 0x1F, ClearIntensity, 0x17},
        AttributeCase{"ClearIntensityWhenClear", 0x17, ClearIntensity, 0x17},
        AttributeCase{"SetIntensity", 0x17, SetIntensity, 0x1F},
        AttributeCase{"RestoreStartAttr", 0xCE, RestoreStartAttr, 0x07}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsoleTest, AttributeChangesAffectOnlyLaterDrawing) {
    Pc().SetCellAt(0, 0, Cell{'s', 0x3B});
    // Emptied here so that the final count of 2 stores covers just the two PutChar calls.
    Pc().ClearLog();
    Console.CursorColumn = 1;
    PutChar('A');
    SetBackground(0x01);
    SetForeground(0x0F);
    PutChar('B');
    EXPECT_EQ(Pc().CellAt(0, 0), (Cell{'s', 0x3B}));
    EXPECT_EQ(Pc().CellAt(1, 0), (Cell{'A', 0x07}));
    EXPECT_EQ(Pc().CellAt(2, 0), (Cell{'B', 0x1F}));
    RestoreStartAttr();
    EXPECT_EQ(Pc().CellAt(2, 0), (Cell{'B', 0x1F}));
    EXPECT_EQ(Pc().CountVideoMemoryStores(), 2u);
}

}  // namespace
