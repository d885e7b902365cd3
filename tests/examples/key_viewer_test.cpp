// SPDX-License-Identifier: MIT
// The key viewer: one line a key in its framed window until Esc; Ctrl-Break ends it too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/emu/machine.h"
#include "runtime/program_entry.h"

namespace {

// The window's cells on the screen, 0-based: columns 20-59, rows 3-14; the frame around them.
constexpr uint8_t kLeft = 20, kTop = 3, kWidth = 40, kHeight = 12;

std::string WindowRow(const emu::Machine& pc, uint8_t row) {
    std::string text = pc.RowText(static_cast<uint8_t>(kTop + row)).substr(kLeft, kWidth);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

uint8_t RunWithKeys(const std::vector<uint16_t>& keys) {
    emu::Machine& pc = emu::Pc();
    pc.PowerOn();
    for (uint16_t key : keys) pc.PushKey(key);
    return emu::RunProgram(ProgramEntry, "");
}

TEST(KeyViewer, ShowsEachKeysCharacterOrScanCodeUntilEsc) {
    ASSERT_EQ(RunWithKeys({0x1E61, 0x3B00, 0x48E0, 0x1C0D, 0x011B, 0x1F73}), 0);
    const emu::Machine& pc = emu::Pc();
    EXPECT_EQ(pc.RowText(0).substr(0, 33), "Key viewer: press keys; Esc ends.");
    const std::vector<std::string> expected = {
        "character a  code 61h",
        "scan code 3Bh",  // F1
        "scan code 48h",  // the cursor block's up arrow, as the keypad's
        "character \x0D  code 0Dh",
        "character \x1B  code 1Bh",
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(WindowRow(pc, static_cast<uint8_t>(i)), expected[i]) << "row " << i;
    }
    EXPECT_EQ(WindowRow(pc, 5), "");
    // Yellow on blue inside the window, the frame and the screen outside as they were.
    EXPECT_EQ(pc.CellAt(kLeft, kTop), (emu::Cell{'c', 0x1E}));
    EXPECT_EQ(pc.CellAt(kLeft + kWidth - 1, kTop + kHeight - 1), (emu::Cell{' ', 0x1E}));
    EXPECT_EQ(pc.CellAt(kLeft - 1, kTop - 1), (emu::Cell{0xC9, 0x07}));
    EXPECT_EQ(pc.CellAt(kLeft + kWidth, kTop + kHeight), (emu::Cell{0xBC, 0x07}));
    EXPECT_EQ(pc.CellAt(kLeft - 1, kTop + 5), (emu::Cell{0xBA, 0x07}));
    EXPECT_EQ(pc.CellAt(kLeft + 3, kTop - 1), (emu::Cell{0xCD, 0x07}));
    // The key after Esc is left for whoever reads next; the cursor ends below the frame.
    EXPECT_EQ(pc.KeysWaiting(), 1u);
    EXPECT_EQ(pc.CursorPosition(0), 0x1100);
}

TEST(KeyViewer, ScrollsItsWindowOnlyAndKeepsTheFrame) {
    std::vector<uint16_t> keys;
    for (char letter = 'a'; letter <= 'n'; ++letter) keys.push_back(static_cast<uint16_t>(letter));
    keys.push_back(0x011B);
    ASSERT_EQ(RunWithKeys(keys), 0);
    const emu::Machine& pc = emu::Pc();
    // 15 lines in 12 rows, each followed by a line end: the first four scrolled off.
    EXPECT_EQ(WindowRow(pc, 0), "character e  code 65h");
    EXPECT_EQ(WindowRow(pc, 9), "character n  code 6Eh");
    EXPECT_EQ(WindowRow(pc, 10), "character \x1B  code 1Bh");
    EXPECT_EQ(WindowRow(pc, 11), "");
    EXPECT_EQ(pc.RowText(0).substr(0, 10), "Key viewer");
    EXPECT_EQ(pc.CellAt(kLeft - 1, kTop - 1), (emu::Cell{0xC9, 0x07}));
    EXPECT_EQ(pc.CellAt(kLeft + 3, kTop + kHeight), (emu::Cell{0xCD, 0x07}));
}

TEST(KeyViewer, CtrlBreakWhileWaitingEndsItWithExitCode255AndTheAttributeBack) {
    emu::Machine& pc = emu::Pc();
    pc.PowerOn();
    pc.PressCtrlBreak();
    ASSERT_EQ(emu::RunProgram(ProgramEntry, ""), 255);
    EXPECT_EQ(pc.RowText(0).substr(0, 10), "Key viewer");
    // The shut-down placed the hardware cursor on the console's cursor: the window's first cell.
    EXPECT_EQ(pc.CursorPosition(0), 0x0314);
}

}  // namespace
