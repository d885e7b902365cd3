// SPDX-License-Identifier: MIT
// The program's copy of the adapter's text-mode colour state and the video BIOS palette services.
#pragma once

#include <stdint.h>

#include "runtime/process.h"

constexpr uint16_t kPaletteRegisterCount = 17;  // 16 palette registers and the overscan register
constexpr uint16_t kDacEntries = 256;
constexpr uint16_t kExchangedDacEntries = 255;  // entries 0..254; entry 255 is never exchanged

struct PaletteState {
    uint8_t PaletteRegisters[kPaletteRegisterCount];
    uint8_t DacTable[kDacEntries * 3];  // entry e: red, green, blue at 3e, 3e+1, 3e+2
    ExitStep ExitStepBeforeFade;        // the exit chain's head while a fade's step is on it
};

extern PaletteState Palette;

void GetPaletteRegisters(uint8_t* registers);
void GetDacBlock(uint16_t first, uint16_t count, uint8_t* table);
void SetDacBlock(uint16_t first, uint16_t count, const uint8_t* table);
void SetBlinking(bool enabled);
