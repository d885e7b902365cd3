// SPDX-License-Identifier: MIT
// The cursor inside the window: drawing characters, wrapping, the window itself and the cursor
// movements, with the hardware cursor following as the direct-write rule allows.
#include "console/cursor.h"

#include "console/console_state.h"
#include "console/scrolling.h"

namespace {

// Keeps a window-relative cursor in Console and draws characters at it, either by storing cells
// straight into video memory or through the BIOS at the hardware cursor. PutChar draws a cell,
// then AdvanceCursor wraps at the window's right edge and has LineFeed scroll at the bottom. The
// BIOS path needs the hardware cursor in place before a character is drawn, while direct writes
// can leave it behind until a movement calls SyncCursor.
constexpr uint8_t kBlank = 0x20;

uint8_t WindowLeft() { return CellColumn(Console.WindowTopLeft); }
uint8_t WindowTop() { return CellRow(Console.WindowTopLeft); }
uint8_t WindowRight() { return CellColumn(Console.WindowBottomRight); }
uint8_t WindowBottom() { return CellRow(Console.WindowBottomRight); }

// A 1-based position along a window side of the given size, wrapped into the side; 0 counts as
// the first cell.
uint8_t WrapIntoWindow(uint8_t position1, uint16_t size) {
    // Position 85 in an 80-column window gives offset 84, then 4. The size must not be 0, or the
    // loop would never end.
    uint16_t offset = position1 == 0 ? 0 : position1 - 1;
    while (offset >= size) offset = static_cast<uint16_t>(offset - size);
    return static_cast<uint8_t>(offset);
}

void StoreCell(uint8_t ch) {
    const uint16_t columns = static_cast<uint16_t>(CellColumn(Console.ScreenMax) + 1);
    const uint16_t row = static_cast<uint16_t>(WindowTop() + Console.CursorRow);
    const uint16_t column = static_cast<uint16_t>(WindowLeft() + Console.CursorColumn);
    // The stride is the screen's width, not the window's, and a cell takes two bytes: on 80
    // columns, row 2, column 5 lies 330 bytes past the page start.
    const uint16_t offset =
        static_cast<uint16_t>(Console.VideoMemory.offset + (row * columns + column) * 2);
    PokeWord(Console.VideoMemory.segment, offset, MakeWord(Console.CurrentAttr, ch));
}

}  // namespace

void WriteCellAtHardwareCursor(uint8_t ch, uint8_t attribute) {
    Registers regs{};
    regs.ax = MakeWord(0x09, ch);
    regs.bx = MakeWord(Console.VideoPage, attribute);
    regs.cx = 1;
    CallVideoBios(regs);
}

// With direct writes and a hidden cursor the BIOS call is skipped, since neither the display nor
// the drawing depends on the hardware position.
void SyncCursor() {
    if (Console.DirectWrites == 1 && Console.CursorShape == kHiddenCursorShape) return;
    PlaceHardwareCursor();
}

void SyncCursorForBios() {
    if (Console.DirectWrites == 1) return;
    PlaceHardwareCursor();
}

void PutChar(uint8_t ch) {
    if (Console.DirectWrites == 1) {
        StoreCell(ch);
    } else {
        WriteCellAtHardwareCursor(ch, Console.CurrentAttr);
    }
    AdvanceCursor();
}

void AdvanceCursor() {
    ++Console.CursorColumn;
    if (WindowLeft() + Console.CursorColumn > WindowRight()) {
        Console.CursorColumn = 0;
        ++Console.CursorRow;
        if (WindowTop() + Console.CursorRow > WindowBottom()) {
            Console.CursorRow = 0;
            if (Console.ScrollAtBottom == 1) {
                // LineFeed scrolls only from the last row, so the row goes back there first;
                // without ScrollAtBottom, output continues on the window's top row.
                Console.CursorRow = static_cast<uint8_t>(WindowBottom() - WindowTop());
                LineFeed();
            }
        }
    }
    SyncCursorForBios();
}

void SetWindow(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom) {
    const uint16_t columns = static_cast<uint16_t>(CellColumn(Console.ScreenMax) + 1);
    const uint16_t rows = static_cast<uint16_t>(CellRow(Console.ScreenMax) + 1);
    // A rejected rectangle leaves both the window and the cursor as they were.
    if (left < 1 || left > right || right > columns) return;
    if (top < 1 || top > bottom || bottom > rows) return;
    Console.WindowTopLeft =
        PackCell(static_cast<uint8_t>(left - 1), static_cast<uint8_t>(top - 1));
    Console.WindowBottomRight =
        PackCell(static_cast<uint8_t>(right - 1), static_cast<uint8_t>(bottom - 1));
    MoveCursor(1, 1);
}

void MoveCursor(uint8_t column, uint8_t row) {
    const uint16_t width = static_cast<uint16_t>(WindowRight() - WindowLeft() + 1);
    const uint16_t height = static_cast<uint16_t>(WindowBottom() - WindowTop() + 1);
    Console.CursorColumn = WrapIntoWindow(column, width);
    Console.CursorRow = WrapIntoWindow(row, height);
    SyncCursor();
}

uint8_t GetCursorColumn() { return static_cast<uint8_t>(Console.CursorColumn + 1); }

uint8_t GetCursorRow() { return static_cast<uint8_t>(Console.CursorRow + 1); }

void CarriageReturn() {
    Console.CursorColumn = 0;
    SyncCursor();
}

void LineFeed() {
    // A line feed scrolls at the bottom whatever ScrollAtBottom says.
    if (WindowTop() + Console.CursorRow + 1 > WindowBottom()) {
        ScrollUp(1);
    } else {
        ++Console.CursorRow;
    }
    SyncCursor();
}

void Backspace() {
    if (Console.CursorColumn == 0) return;
    --Console.CursorColumn;
    SyncCursor();
}

void TabForward() {
    const uint8_t width = Console.TabWidth;
    // A width of 0 would divide by zero below.
    if (width == 0 || width >= 128) return;
    // With width 8, column 0 gets 7 blanks and column 7 gets 8, so the stops are columns 7, 15 and
    // so on, counted from 0.
    const uint8_t blanks = static_cast<uint8_t>(width - (Console.CursorColumn + 1) % width);
    for (uint8_t i = 0; i < blanks; ++i) PutChar(kBlank);
}
