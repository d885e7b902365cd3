// SPDX-License-Identifier: MIT
// The windows demo: what each window shows at the end, the cursor shapes and the tone on the
// way, and everything put back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/emu/machine.h"
#include "runtime/program_entry.h"

namespace {

std::string Cells(const emu::Machine& pc, uint8_t row, uint8_t left, uint8_t width) {
    std::string text = pc.RowText(row).substr(left, width);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

class WindowsDemo : public testing::Test {
protected:
    void SetUp() override {
        pc.PowerOn();
        pc.PushKey(0x1C0D);
        ASSERT_EQ(emu::RunProgram(ProgramEntry, ""), 0);
    }
    emu::Machine& pc = emu::Pc();
};

TEST_F(WindowsDemo, TheLineWindowShowsTheInsertedLineTheDeletedOneGoneAndScrolling) {
    // 0-based columns 2-37, rows 2-9; black on cyan.
    const std::vector<std::string> expected = {
        "line 2", "inserted before line 3", "line 3", "line 4", "line 6", "line 7", "line 8", ""};
    for (uint8_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(Cells(pc, static_cast<uint8_t>(2 + i), 2, 36), expected[i]) << "row " << int(i);
    }
    EXPECT_EQ(pc.CellAt(2, 2).attribute, 0x30);
    EXPECT_EQ(pc.CellAt(37, 9).attribute, 0x30);
    EXPECT_EQ(pc.CellAt(1, 2), (emu::Cell{' ', 0x07}));
}

TEST_F(WindowsDemo, TheCharacterWindowShowsTheInsertedAndDeletedCharactersAndTheTab) {
    // 0-based columns 42-77, rows 2-9; white on red.
    EXPECT_EQ(Cells(pc, 2, 42, 36), "ABC*DEFGHIJ");
    EXPECT_EQ(Cells(pc, 3, 42, 36), "ABCEFGHIJ");
    EXPECT_EQ(Cells(pc, 5, 42, 36), "tab:   at column 8");
    EXPECT_EQ(pc.CellAt(42, 2).attribute, 0x4F);
    EXPECT_EQ(pc.CellAt(77, 9).attribute, 0x4F);
}

TEST_F(WindowsDemo, ShowsEveryCursorShapeSoundsATuneAndPutsTheCursorAndSpeakerBack) {
    std::vector<uint16_t> shapes;
    for (const Registers& regs : pc.InterruptCalls(0x10)) {
        if (HighByte(regs.ax) == 0x01) shapes.push_back(regs.cx);
    }
    // Underline, half block, full block and hidden for the 16-line font, then the start shape.
    EXPECT_EQ(shapes, (std::vector<uint16_t>{0x0E10, 0x0810, 0x0010, 0x2000, 0x0607}));
    EXPECT_EQ(pc.CursorShape(), 0x0607);
    bool sounded = false;
    uint16_t count = 0;
    uint8_t countBytes = 0;
    for (const emu::Event& event : pc.Log()) {
        if (event.kind == emu::EventKind::PortWrite && event.port == 0x42) {
            count = static_cast<uint16_t>(countBytes++ % 2 == 0 ? event.value
                                                                : count | event.value << 8);
        }
        if (event.kind == emu::EventKind::PortWrite && event.port == 0x61 &&
            (event.value & 3) == 3) {
            sounded = sounded || count == 1193180 / 440;
        }
    }
    EXPECT_TRUE(sounded);
    EXPECT_FALSE(pc.SpeakerSounding());
    EXPECT_EQ(Cells(pc, 12, 0, 80), "Done.");
    EXPECT_EQ(Cells(pc, 0, 0, 80), "Windows demo");
    EXPECT_EQ(pc.KeysWaiting(), 0u);
}

}  // namespace
