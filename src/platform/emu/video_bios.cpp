// SPDX-License-Identifier: MIT
// The video BIOS, int 10h: cursor, pages, scrolling, characters and teletype output, on the
// active mode's text memory (or, in a graphics mode, on the character grid the BIOS keeps of
// what it drew), and the dispatch of every function. Functions it does not have change nothing.
#include <algorithm>

#include "platform/emu/machine_state.h"

namespace emu {

namespace {

constexpr Cell kBlank = {0x20, kPlainAttribute};

void SetCursorOf(Machine::State& state, uint8_t page, uint16_t position) {
    state.SetBdaWord(static_cast<uint16_t>(bda::kCursorPositions + 2 * (page & 7)), position);
}

// Functions 06h and 07h: the window's corners are clamped to the screen; a count of 0 or at
// least the window's height blanks the whole window. What leaves a whole-width window at row 0
// is kept for the host's display of the run: the rows a scroll up moves off the top, and the
// rows in use that a blanking scroll clears.
void ScrollWindow(Machine::State& state, bool up, uint8_t lines, uint8_t fillAttribute,
                  uint8_t top, uint8_t left, uint8_t bottom, uint8_t right) {
    const uint8_t page = state.Bda(bda::kActivePage);
    const unsigned columns = state.Columns();
    const unsigned rows = state.Rows();
    const unsigned lastColumn = std::min<unsigned>(right, columns - 1);
    const unsigned lastRow = std::min<unsigned>(bottom, rows - 1);
    if (top > lastRow || left > lastColumn) return;
    const unsigned height = lastRow - top + 1;
    const unsigned count = (lines == 0 || lines >= height) ? height : lines;
    if (count == height && top == 0 && left == 0 && lastRow == rows - 1 &&
        lastColumn == columns - 1) {
        state.screenBlanked = true;
    }

    if (top == 0 && left == 0 && lastColumn == columns - 1) {
        if (count == height) {
            state.KeepRemovedRows(std::min(height, state.RowsInUse()));
        } else if (up) {
            state.KeepRemovedRows(count);
            state.rowsScrolledOff += count;
        }
    }
    for (unsigned i = 0; i < height; ++i) {
        const unsigned row = up ? top + i : lastRow - i;
        const bool moved = i + count < height;
        const unsigned from = up ? row + count : row - count;
        for (unsigned column = left; column <= lastColumn; ++column) {
            state.WriteCell(page, column, row,
                            moved ? state.ReadCell(page, column, from)
                                  : Cell{0x20, fillAttribute});
        }
    }
}

// Functions 09h and 0Ah: count copies from the page's cursor on, along the rows, without
// moving the cursor; what would run past the page's last cell is left out. Function 0Ah keeps
// each cell's attribute in a text mode; in a graphics mode both draw in the colour BL.
void WriteCharacters(Machine::State& state, uint8_t page, Cell cell, uint16_t count,
                     bool keepAttributes) {
    const uint16_t cursor = state.CursorPosition(page);
    const unsigned columns = state.Columns();
    const unsigned cells = columns * state.Rows();
    const bool keep = keepAttributes && !state.GraphicsMode();
    unsigned at = HighByte(cursor) * columns + LowByte(cursor);
    for (unsigned i = 0; i < count && at < cells; ++i, ++at) {
        const unsigned column = at % columns;
        const unsigned row = at / columns;
        if (keep) cell.attribute = state.ReadCell(page, column, row).attribute;
        state.WriteCell(page, column, row, cell);
    }
}

// Function 08h. In a graphics mode the BIOS reads the character back from the pixels (the
// first character of the font with that glyph) and has no attribute to give.
uint16_t ReadCharacter(const Machine::State& state, uint8_t page) {
    const uint16_t cursor = state.CursorPosition(page);
    const Cell cell = state.ReadCell(page & 7, LowByte(cursor), HighByte(cursor));
    if (state.GraphicsMode()) return CharacterShownInGraphics(state, cell.character);
    return MakeWord(cell.attribute, cell.character);
}

// Function 05h: the page's place in video memory becomes the page offset that the display
// starts at. There are pages 0-7; another number changes nothing.
void SetActivePage(Machine::State& state, uint8_t page) {
    if (page > 7) return;
    state.SetBda(bda::kActivePage, page);
    state.SetBdaWord(bda::kPageOffset,
                     static_cast<uint16_t>(page * state.BdaWord(bda::kPageSize)));
}

// Function 0Eh. A text mode keeps the cell's attribute; a graphics mode draws in colour.
void Teletype(Machine::State& state, uint8_t page, uint8_t character, uint8_t colour) {
    const uint16_t cursor = state.CursorPosition(page);
    uint8_t column = LowByte(cursor);
    uint8_t row = HighByte(cursor);
    switch (character) {
    case 0x07: return;  // the bell sounds; nothing is drawn
    case 0x08:
        if (column > 0) --column;
        break;
    case 0x0A: ++row; break;
    case 0x0D: column = 0; break;
    default: {
        const uint8_t attribute =
            state.GraphicsMode() ? colour : state.ReadCell(page, column, row).attribute;
        state.WriteCell(page, column, row, Cell{character, attribute});
        if (++column >= state.Columns()) {
            column = 0;
            ++row;
        }
    }
    }
    if (row >= state.Rows()) {
        row = static_cast<uint8_t>(state.Rows() - 1);
        const uint8_t fill = state.ReadCell(page, column, row).attribute;
        ScrollWindow(state, true, 1, fill, 0, 0, row, static_cast<uint8_t>(state.Columns() - 1));
    }
    SetCursorOf(state, page, MakeWord(row, column));
}

}  // namespace

Cell Machine::State::ReadCell(uint8_t page, unsigned column, unsigned row) const {
    const unsigned columns = Columns();
    if (GraphicsMode()) {
        const size_t at = static_cast<size_t>(row) * columns + column;
        return at < graphicsGrid.size() ? graphicsGrid[at] : kBlank;
    }
    const uint32_t at = TextCellAddress(page, column, row);
    return {memory[at], memory[(at + 1) & (kMemorySize - 1)]};
}

uint32_t Machine::State::TextCellAddress(uint8_t page, unsigned column, unsigned row) const {
    const uint32_t base = Bda(bda::kMode) == 0x07 ? 0xB0000 : 0xB8000;
    return (base + page * BdaWord(bda::kPageSize) + 2 * (row * Columns() + column)) &
           (kMemorySize - 1);
}

unsigned Machine::State::RowsInUse() const {
    const uint8_t page = Bda(bda::kActivePage);
    unsigned used = RowsDownToCursor(CursorPosition(page));
    for (unsigned row = used; row < Rows(); ++row) {
        for (unsigned column = 0; column < Columns(); ++column) {
            const Cell cell = ReadCell(page, column, row);
            if (!IsPlainBlank(cell)) {
                used = row + 1;
                break;
            }
        }
    }
    return std::min<unsigned>(used, Rows());
}

void Machine::State::KeepRemovedRows(unsigned count) {
    const uint8_t page = Bda(bda::kActivePage);
    for (unsigned row = 0; row < count; ++row) {
        std::vector<Cell> cells;
        for (unsigned column = 0; column < Columns(); ++column) {
            cells.push_back(ReadCell(page, column, row));
        }
        removedRows.push_back(std::move(cells));
    }
}

void Machine::State::WriteCell(uint8_t page, unsigned column, unsigned row, Cell cell) {
    const unsigned columns = Columns();
    if (GraphicsMode()) {
        const size_t at = static_cast<size_t>(row) * columns + column;
        if (at < graphicsGrid.size()) graphicsGrid[at] = cell;
        return;
    }
    const uint32_t at = TextCellAddress(page, column, row);
    memory[at] = cell.character;
    memory[(at + 1) & (kMemorySize - 1)] = cell.attribute;
}

void WriteTeletype(Machine::State& state, uint8_t character) {
    Teletype(state, state.Bda(bda::kActivePage), character, 0x07);
}

void RunVideoBios(Machine::State& state, Registers& regs) {
    const uint8_t al = LowByte(regs.ax);
    const uint8_t bh = HighByte(regs.bx);
    switch (HighByte(regs.ax)) {
    case 0x00: SetVideoMode(state, al); break;
    case 0x01: state.SetBdaWord(bda::kCursorShape, regs.cx); break;
    case 0x02: SetCursorOf(state, bh, regs.dx); break;
    case 0x03:
        regs.cx = state.BdaWord(bda::kCursorShape);
        regs.dx = state.CursorPosition(bh);
        break;
    case 0x06:
    case 0x07:
        ScrollWindow(state, HighByte(regs.ax) == 0x06, al, bh, HighByte(regs.cx),
                     LowByte(regs.cx), HighByte(regs.dx), LowByte(regs.dx));
        break;
    case 0x05: SetActivePage(state, al); break;
    case 0x08: regs.ax = ReadCharacter(state, bh); break;
    case 0x09:
    case 0x0A:
        WriteCharacters(state, bh & 7, Cell{al, LowByte(regs.bx)}, regs.cx,
                        HighByte(regs.ax) == 0x0A);
        break;
    case 0x0E: Teletype(state, state.Bda(bda::kActivePage), al, LowByte(regs.bx)); break;
    case 0x0F: GetVideoMode(state, regs); break;
    case 0x10: RunPaletteFunction(state, regs); break;
    case 0x11: RunFontFunction(state, regs); break;
    case 0x12:
        if (LowByte(regs.bx) == 0x10) GetEgaInformation(state, regs);
        if (LowByte(regs.bx) == 0x30) SelectScanLines(state, regs);
        if (LowByte(regs.bx) == 0x31) SetPaletteLoading(state, regs);
        if (LowByte(regs.bx) == 0x32) SwitchVideoAccess(regs);
        break;
    case 0x1A: RunDisplayCombination(regs); break;
    default: break;
    }
}

void Machine::SetModeForTest(uint8_t mode) { SetVideoMode(*state_, mode); }

}  // namespace emu
