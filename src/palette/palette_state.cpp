// SPDX-License-Identifier: MIT
// The program's copy of the palette registers and the DAC table, and the four video BIOS palette
// services (int 10h, AH = 10h). None of them reports anything, so no register is read back.
#include "palette/palette_state.h"

#include "console/screen.h"
#include "platform/platform.h"

PaletteState Palette;

namespace {

// A palette service that hands the BIOS a buffer of the program at ES:DX.
void CallPaletteService(uint16_t function, uint16_t bx, uint16_t cx, const void* buffer) {
    const FarAddress address = AddressOf(buffer);
    Registers regs = {};
    regs.ax = function;
    regs.bx = bx;
    regs.cx = cx;
    regs.dx = address.offset;
    regs.es = address.segment;
    CallVideoBios(regs);
}

}  // namespace

void GetPaletteRegisters(uint8_t* registers) {
    // An adapter that does not answer leaves every register at FFh.
    for (uint16_t i = 0; i < kPaletteRegisterCount; ++i) registers[i] = 0xFF;
    CallPaletteService(0x1009, 0, 0, registers);
}

void GetDacBlock(uint16_t first, uint16_t count, uint8_t* table) {
    CallPaletteService(0x1017, first, count, table);
}

void SetDacBlock(uint16_t first, uint16_t count, const uint8_t* table) {
    CallPaletteService(0x1012, first, count, table);
}

void SetBlinking(bool enabled) { SelectBlinking(enabled); }
