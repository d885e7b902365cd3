// SPDX-License-Identifier: MIT
// Cursor shapes: the BIOS cursor type, and the named shapes computed from the current font.
#include "console/cursor_shapes.h"

#include "console/console_state.h"

namespace {

constexpr uint16_t kBiosCharacterHeight = 0x85;

uint8_t CharacterHeight() { return PeekByte(kBiosDataSegment, kBiosCharacterHeight); }

}  // namespace

void SetCursorShape(uint16_t shape) {
    Registers regs{};
    regs.ax = 0x0100;
    regs.cx = shape;
    CallVideoBios(regs);
    // CursorShape is what the BIOS reports back. The position that the same read reports is the
    // hardware cursor's screen cell, which is not the console's cursor under a window away from
    // the screen's corner or after hidden direct writes, so the console keeps its own cursor.
    const uint8_t column = Console.CursorColumn;
    const uint8_t row = Console.CursorRow;
    ReadHardwareCursor();
    Console.CursorColumn = column;
    Console.CursorRow = row;
}

void HideCursor() { SetCursorShape(kHiddenCursorShape); }

void RestoreCursor() { SetCursorShape(Console.StartCursorShape); }

void UnderlineCursor() {
    const uint8_t height = CharacterHeight();
    SetCursorShape(MakeWord(static_cast<uint8_t>(height - 2), height));
}

void HalfBlockCursor() {
    const uint8_t height = CharacterHeight();
    SetCursorShape(MakeWord(static_cast<uint8_t>(height / 2), height));
}

void FullBlockCursor() { SetCursorShape(MakeWord(0, CharacterHeight())); }

void BlockCursor() { FullBlockCursor(); }
