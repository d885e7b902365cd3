// SPDX-License-Identifier: MIT
// Key viewer: each key pressed, with its character or scan code, in a window, until Esc.
#include "console_program/console_program.h"

namespace {

// A frame of the PC's double lines around the cells left..right, top..bottom (1-based, screen).
void DrawFrame(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom) {
    SetWindow(left - 1, top - 1, right + 1, bottom + 1);
    Text edge;
    for (uint8_t column = left; column <= right; ++column) edge.Append(0xCD);  // ═
    MoveCursor(1, 1);
    PutChar(0xC9);  // ╔
    WriteText(edge);
    PutChar(0xBB);  // ╗
    for (uint8_t row = 2; row <= bottom - top + 2; ++row) {
        MoveCursor(1, row);
        PutChar(0xBA);  // ║
        MoveCursor(right - left + 3, row);
        PutChar(0xBA);
    }
    MoveCursor(1, bottom - top + 3);
    PutChar(0xC8);  // ╚
    WriteText(edge);
    // The bottom-right corner is the window's last cell: with ScrollAtBottom the window would
    // scroll after it, so it is drawn with scrolling off.
    Console.ScrollAtBottom = 0;
    PutChar(0xBC);  // ╝
    Console.ScrollAtBottom = 1;
}

// One line for the key: a character code (low byte) or a scan code (high byte, low byte 0).
void ShowKey(uint16_t key) {
    TextStream& out = StandardOutput();
    if (LowByte(key) != 0) {
        Write(out, "character ");
        PutChar(LowByte(key));  // drawn as its glyph, control characters too
        WriteLine(out, "  code ", HexByte(LowByte(key)), "h");
    } else {
        WriteLine(out, "scan code ", HexByte(HighByte(key)), "h");
    }
}

}  // namespace

void ConsoleMain() {
    ClearWindow();
    WriteLine(StandardOutput(), "Key viewer: press keys; Esc ends.");
    DrawFrame(21, 4, 60, 15);
    SetWindow(21, 4, 60, 15);
    SetBackground(1);
    SetForeground(14);
    ClearWindow();
    uint16_t key;
    do {
        // DOS takes Ctrl-Break only in its own calls: ask it while no key waits.
        while (!EnhancedKeyWaiting()) CheckCtrlBreak();
        key = ReadEnhancedKey();
        ShowKey(key);
    } while (key != Key::Escape);
    RestoreStartAttr();
    SetWindow(1, 1, ScreenWidth(), ScreenHeight());
    MoveCursor(1, 18);
}
