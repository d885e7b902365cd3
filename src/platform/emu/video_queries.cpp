// SPDX-License-Identifier: MIT
// The video state as tests and the host read it back (and set it up), from the BIOS data area,
// the attribute controller, the DAC and the screen.
#include <stdexcept>

#include "platform/emu/machine_state.h"

namespace emu {

namespace {

// Rows and columns count from 0 against the current mode's size, so with 80 columns 79 passes and
// 80 throws. Pages 0 to 7 pass in every mode.
void CheckCell(const Machine::State& state, uint8_t column, uint8_t row, uint8_t page) {
    if (column >= state.Columns() || row >= state.Rows() || page > 7) {
        throw std::out_of_range("no such cell on the screen: column " + std::to_string(column) +
                                ", row " + std::to_string(row) + ", page " +
                                std::to_string(page));
    }
}

}  // namespace

uint8_t Machine::VideoMode() const { return state_->Bda(bda::kMode); }
uint8_t Machine::Columns() const { return state_->Columns(); }
uint8_t Machine::Rows() const { return state_->Rows(); }
uint8_t Machine::CharacterHeight() const { return state_->Bda(bda::kCharacterHeight); }
uint8_t Machine::ActivePage() const { return state_->Bda(bda::kActivePage); }

uint16_t Machine::CursorPosition(uint8_t page) const { return state_->CursorPosition(page); }

uint16_t Machine::CursorShape() const { return state_->BdaWord(bda::kCursorShape); }

// Reads the attribute controller's bit, not the BIOS data area's copy: function 1003h changes
// both, but function 1000h with index 10h changes only this one.
bool Machine::BlinkEnabled() const { return (state_->attributeMode & kAttributeModeBlink) != 0; }

// Index 16 is the overscan register; at() throws std::out_of_range for an index past the array.
uint8_t Machine::PaletteRegister(uint8_t index) const {
    return state_->paletteRegisters.at(index);
}

Rgb Machine::Dac(uint8_t entry) const { return state_->dac[entry]; }

// Keeps six bits per channel, as function 1010h does: 0xFF is stored as 0x3F, and 0x40 as 0.
void Machine::SetDac(uint8_t entry, Rgb colour) {
    state_->dac[entry] = {static_cast<uint8_t>(colour.red & 0x3F),
                          static_cast<uint8_t>(colour.green & 0x3F),
                          static_cast<uint8_t>(colour.blue & 0x3F)};
}

// Stores all eight bits of the value, whereas function 1000h cuts registers 0 to 15 to six.
void Machine::SetPaletteRegister(uint8_t index, uint8_t value) {
    state_->paletteRegisters.at(index) = value;
}

Cell Machine::CellAt(uint8_t column, uint8_t row, uint8_t page) const {
    CheckCell(*state_, column, row, page);
    // ReadCell and WriteCell take the page first, unlike the public methods.
    return state_->ReadCell(page, column, row);
}

void Machine::SetCellAt(uint8_t column, uint8_t row, Cell cell, uint8_t page) {
    CheckCell(*state_, column, row, page);
    state_->WriteCell(page, column, row, cell);
}

// Gives one raw character code per column of the active page, trailing blanks included; a row off
// the screen throws from CellAt.
std::string Machine::RowText(uint8_t row) const {
    std::string text;
    for (uint8_t column = 0; column < Columns(); ++column) {
        text.push_back(static_cast<char>(CellAt(column, row, ActivePage()).character));
    }
    return text;
}

// The reference is to the machine's own list, so later changes to that list show through it.
const std::vector<std::vector<Cell>>& Machine::RemovedRows() const {
    return state_->removedRows;
}

size_t Machine::RowsScrolledOff() const { return state_->rowsScrolledOff; }

}  // namespace emu
