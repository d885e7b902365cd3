// SPDX-License-Identifier: MIT
// Scrolling, clearing and insertion in the window. Line operations use the BIOS scroll functions
// on the window's rectangle; cell and column operations move cells one by one through the BIOS's
// read and write functions, whatever DirectWrites says. Every blank carries CurrentAttr.
#include "console/scrolling.h"

#include "console/console_state.h"
#include "console/cursor.h"

namespace {

constexpr uint8_t kBlank = 0x20;
constexpr uint8_t kScrollUpFunction = 0x06;
constexpr uint8_t kScrollDownFunction = 0x07;

uint8_t WindowLeft() { return CellColumn(Console.WindowTopLeft); }
uint8_t WindowTop() { return CellRow(Console.WindowTopLeft); }
uint8_t WindowRight() { return CellColumn(Console.WindowBottomRight); }
uint8_t WindowBottom() { return CellRow(Console.WindowBottomRight); }
uint8_t LastColumn() { return static_cast<uint8_t>(WindowRight() - WindowLeft()); }
uint8_t CursorScreenRow() { return static_cast<uint8_t>(WindowTop() + Console.CursorRow); }

// BIOS scroll (AH = 06h up, 07h down) of a screen rectangle, blanks in CurrentAttr.
void ScrollRectangle(uint8_t function, uint8_t lines, uint16_t topLeft, uint16_t bottomRight) {
    Registers regs{};
    regs.ax = MakeWord(function, lines);
    regs.bx = MakeWord(Console.CurrentAttr, 0);
    regs.cx = topLeft;
    regs.dx = bottomRight;
    CallVideoBios(regs);
}

// The rows from the cursor row to the window's bottom.
void ScrollFromCursorRow(uint8_t function) {
    ScrollRectangle(function, 1, PackCell(WindowLeft(), CursorScreenRow()),
                    PackCell(WindowRight(), WindowBottom()));
}

// Character (low byte) and attribute (high byte) at the hardware cursor.
uint16_t ReadCellAtHardwareCursor() {
    Registers regs{};
    regs.ax = 0x0800;
    regs.bx = MakeWord(Console.VideoPage, 0);
    CallVideoBios(regs);
    return regs.ax;
}

uint16_t ReadCellInColumn(uint8_t column) {
    Console.CursorColumn = column;
    PlaceHardwareCursor();
    return ReadCellAtHardwareCursor();
}

void WriteCellInColumn(uint8_t column, uint16_t cell) {
    Console.CursorColumn = column;
    PlaceHardwareCursor();
    WriteCellAtHardwareCursor(LowByte(cell), HighByte(cell));
}

void BlankCellInColumn(uint8_t column) {
    WriteCellInColumn(column, MakeWord(Console.CurrentAttr, kBlank));
}

// A cell operation on the cursor column of every row of the window.
void ForEveryWindowRow(void (*cellOperation)()) {
    const uint8_t savedRow = Console.CursorRow;
    const uint8_t height = static_cast<uint8_t>(WindowBottom() - WindowTop() + 1);
    for (uint8_t row = 0; row < height; ++row) {
        Console.CursorRow = row;
        cellOperation();
    }
    Console.CursorRow = savedRow;
    SyncCursorForBios();
}

// A column operation n times from the window's left column, the cursor column kept.
void RepeatFromLeftColumn(void (*columnOperation)(), uint8_t times) {
    const uint8_t savedColumn = Console.CursorColumn;
    Console.CursorColumn = 0;
    for (uint8_t i = 0; i < times; ++i) columnOperation();
    Console.CursorColumn = savedColumn;
    // The cell moves left the hardware cursor elsewhere; the BIOS draws the next character there.
    SyncCursorForBios();
}

}  // namespace

void ScrollUp(uint8_t lines) {
    ScrollRectangle(kScrollUpFunction, lines, Console.WindowTopLeft, Console.WindowBottomRight);
}

void ScrollDown(uint8_t lines) {
    ScrollRectangle(kScrollDownFunction, lines, Console.WindowTopLeft, Console.WindowBottomRight);
}

void ClearWindow() {
    ScrollRectangle(kScrollUpFunction, 0, Console.WindowTopLeft, Console.WindowBottomRight);
    MoveCursor(1, 1);
}

void ClearToLineEnd() {
    const uint8_t row = CursorScreenRow();
    ScrollRectangle(kScrollUpFunction, 0,
                    PackCell(static_cast<uint8_t>(WindowLeft() + Console.CursorColumn), row),
                    PackCell(WindowRight(), row));
}

void InsertLine() { ScrollFromCursorRow(kScrollDownFunction); }

void DeleteLine() { ScrollFromCursorRow(kScrollUpFunction); }

void InsertChar() {
    const uint8_t cursor = Console.CursorColumn;
    for (int16_t column = LastColumn() - 1; column >= cursor; --column) {
        const uint16_t cell = ReadCellInColumn(static_cast<uint8_t>(column));
        WriteCellInColumn(static_cast<uint8_t>(column + 1), cell);
    }
    BlankCellInColumn(cursor);
}

void DeleteChar() {
    const uint8_t cursor = Console.CursorColumn;
    const uint8_t last = LastColumn();
    for (uint8_t column = cursor; column < last; ++column) {
        const uint16_t cell = ReadCellInColumn(static_cast<uint8_t>(column + 1));
        WriteCellInColumn(column, cell);
    }
    BlankCellInColumn(last);
    Console.CursorColumn = cursor;
    SyncCursorForBios();
}

void InsertColumn() { ForEveryWindowRow(InsertChar); }

void DeleteColumn() { ForEveryWindowRow(DeleteChar); }

void ScrollLeft(uint8_t columns) { RepeatFromLeftColumn(DeleteColumn, columns); }

void ScrollRight(uint8_t columns) { RepeatFromLeftColumn(InsertColumn, columns); }

uint16_t ReadCell() {
    // The hardware cursor goes to the cursor's cell whatever DirectWrites and the shape say.
    PlaceHardwareCursor();
    return ReadCellAtHardwareCursor();
}

void SeekLineEnd() {
    // The window's leftmost cell is never read: the scan stops there at the latest.
    uint8_t column = LastColumn();
    while (column > 0) {
        if (LowByte(ReadCellInColumn(column)) != kBlank) break;
        --column;
    }
    Console.CursorColumn = column;
    SyncCursorForBios();
}
