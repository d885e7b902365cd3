// The video BIOS, int 10h: cursor, scrolling, characters, teletype output and the palette
// functions, on the active mode's text memory (or, in a graphics mode, on the character grid
// the BIOS keeps of what it drew). Functions it does not have change nothing.
#include <algorithm>

#include "platform/emu/machine_state.h"

namespace emu {

namespace {

constexpr Cell kBlank = {0x20, 0x07};

uint16_t CursorOf(const Machine::State& state, uint8_t page) {
    return state.BdaWord(static_cast<uint16_t>(bda::kCursorPositions + 2 * (page & 7)));
}

void SetCursorOf(Machine::State& state, uint8_t page, uint16_t position) {
    state.SetBdaWord(static_cast<uint16_t>(bda::kCursorPositions + 2 * (page & 7)), position);
}

// Functions 06h and 07h: the window's corners are clamped to the screen; a count of 0 or at
// least the window's height blanks the whole window. Rows that a scroll up moves off the top of
// the whole-width screen are kept for the host's display of the run.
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

    if (up && count < height && top == 0 && left == 0 && lastColumn == columns - 1) {
        for (unsigned row = 0; row < count; ++row) {
            std::vector<Cell> cells;
            for (unsigned column = 0; column < columns; ++column) {
                cells.push_back(state.ReadCell(page, column, row));
            }
            state.scrolledOffRows.push_back(std::move(cells));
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

// Function 09h: count copies from the page's cursor on, along the rows, without moving the
// cursor; what would run past the page's last cell is left out.
void WriteCharacters(Machine::State& state, uint8_t page, Cell cell, uint16_t count) {
    const uint16_t cursor = CursorOf(state, page);
    const unsigned columns = state.Columns();
    const unsigned cells = columns * state.Rows();
    unsigned at = HighByte(cursor) * columns + LowByte(cursor);
    for (unsigned i = 0; i < count && at < cells; ++i, ++at) {
        state.WriteCell(page, at % columns, at / columns, cell);
    }
}

void ReadPaletteRegisters(Machine::State& state, const Registers& regs) {
    for (uint16_t i = 0; i < state.paletteRegisters.size(); ++i) {
        state.At(regs.es, static_cast<uint16_t>(regs.dx + i)) = state.paletteRegisters[i];
    }
}

// Functions 1012h and 1017h: CX entries from BX on, three bytes each at ES:DX. The DAC's index
// wraps from 255 to 0 as the hardware's does.
void TransferDacBlock(Machine::State& state, const Registers& regs, bool toDac) {
    for (uint16_t i = 0; i < regs.cx; ++i) {
        Rgb& entry = state.dac[(regs.bx + i) & 0xFF];
        uint8_t* channels[3] = {&entry.red, &entry.green, &entry.blue};
        for (uint16_t c = 0; c < 3; ++c) {
            uint8_t& byte = state.At(regs.es, static_cast<uint16_t>(regs.dx + 3 * i + c));
            if (toDac) {
                *channels[c] = byte & 0x3F;
            } else {
                byte = *channels[c];
            }
        }
    }
}

void SetBlinking(Machine::State& state, uint8_t bl) {
    if (bl > 1) return;
    const bool blink = bl == 1;
    state.attributeMode = static_cast<uint8_t>(blink ? state.attributeMode | kAttributeModeBlink
                                                     : state.attributeMode & ~kAttributeModeBlink);
    const uint8_t control = state.Bda(bda::kModeControl);
    state.SetBda(bda::kModeControl,
                 static_cast<uint8_t>(blink ? control | bda::kModeControlBlink
                                            : control & ~bda::kModeControlBlink));
}

void RunPaletteFunction(Machine::State& state, Registers& regs) {
    switch (LowByte(regs.ax)) {
    case 0x03: SetBlinking(state, LowByte(regs.bx)); break;
    case 0x09: ReadPaletteRegisters(state, regs); break;
    case 0x12: TransferDacBlock(state, regs, true); break;
    case 0x17: TransferDacBlock(state, regs, false); break;
    default: break;
    }
}

void Teletype(Machine::State& state, uint8_t page, uint8_t character) {
    const uint16_t cursor = CursorOf(state, page);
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
        const Cell old = state.ReadCell(page, column, row);
        state.WriteCell(page, column, row, Cell{character, old.attribute});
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
    const uint32_t base = Bda(bda::kMode) == 0x07 ? 0xB0000 : 0xB8000;
    const uint32_t at =
        (base + page * BdaWord(bda::kPageSize) + 2 * (row * columns + column)) & (kMemorySize - 1);
    return {memory[at], memory[(at + 1) & (kMemorySize - 1)]};
}

void Machine::State::WriteCell(uint8_t page, unsigned column, unsigned row, Cell cell) {
    const unsigned columns = Columns();
    if (GraphicsMode()) {
        const size_t at = static_cast<size_t>(row) * columns + column;
        if (at < graphicsGrid.size()) graphicsGrid[at] = cell;
        return;
    }
    const uint32_t base = Bda(bda::kMode) == 0x07 ? 0xB0000 : 0xB8000;
    const uint32_t at =
        (base + page * BdaWord(bda::kPageSize) + 2 * (row * columns + column)) & (kMemorySize - 1);
    memory[at] = cell.character;
    memory[(at + 1) & (kMemorySize - 1)] = cell.attribute;
}

void WriteTeletype(Machine::State& state, uint8_t character) {
    Teletype(state, state.Bda(bda::kActivePage), character);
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
        regs.dx = CursorOf(state, bh);
        break;
    case 0x06:
    case 0x07:
        ScrollWindow(state, HighByte(regs.ax) == 0x06, al, bh, HighByte(regs.cx),
                     LowByte(regs.cx), HighByte(regs.dx), LowByte(regs.dx));
        break;
    case 0x08: {
        const uint16_t cursor = CursorOf(state, bh);
        const Cell cell = state.ReadCell(bh & 7, LowByte(cursor), HighByte(cursor));
        regs.ax = MakeWord(cell.attribute, cell.character);
        break;
    }
    case 0x09: WriteCharacters(state, bh & 7, Cell{al, LowByte(regs.bx)}, regs.cx); break;
    case 0x0E: Teletype(state, state.Bda(bda::kActivePage), al); break;
    case 0x10: RunPaletteFunction(state, regs); break;
    case 0x11: RunFontFunction(state, regs); break;
    default: break;
    }
}

void Machine::SetModeForTest(uint8_t mode) { SetVideoMode(*state_, mode); }

}  // namespace emu
