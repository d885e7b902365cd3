// SPDX-License-Identifier: MIT
// The video BIOS palette functions, int 10h AH = 10h: the attribute controller's palette,
// overscan, blink and colour select registers, and the DAC's entries and pixel mask.
// Subfunctions it does not have change nothing.
#include "platform/emu/machine_state.h"

namespace emu {

namespace {

constexpr uint8_t kOverscan = 16;  // index of the overscan register in paletteRegisters
// Attribute controller mode bit 7: colour select bits 0-3 give DAC bits 4-7 (16 pages of 16
// entries) instead of bits 2-3 giving DAC bits 6-7 (4 pages of 64).
constexpr uint8_t kAttributeModePages16 = 0x80;

// The attribute controller's registers by index, as functions 1000h and 1007h reach them:
// 00h-0Fh the palette, 10h mode control, 11h overscan, 12h colour plane enable, 13h horizontal
// panning, 14h colour select; nullptr past them.
uint8_t* AttributeRegister(Machine::State& state, uint8_t index) {
    switch (index) {
    case 0x10: return &state.attributeMode;
    case 0x11: return &state.paletteRegisters[kOverscan];
    case 0x12: return &state.colourPlaneEnable;
    case 0x13: return &state.horizontalPanning;
    case 0x14: return &state.colourSelect;
    default: return index < kOverscan ? &state.paletteRegisters[index] : nullptr;
    }
}

// Function 1000h; a palette register keeps six bits.
void SetAttributeRegister(Machine::State& state, uint8_t index, uint8_t value) {
    uint8_t* target = AttributeRegister(state, index);
    if (target != nullptr) *target = index < kOverscan ? value & 0x3F : value;
}

// Function 1002h: 16 palette registers and the overscan register from ES:DX.
void SetAllPaletteRegisters(Machine::State& state, const Registers& regs) {
    for (uint8_t i = 0; i < 16; ++i) {
        state.paletteRegisters[i] = state.ReadByte(regs.es, static_cast<uint16_t>(regs.dx + i)) & 0x3F;
    }
    state.paletteRegisters[kOverscan] =
        state.ReadByte(regs.es, static_cast<uint16_t>(regs.dx + kOverscan));
}

void ReadPaletteRegisters(Machine::State& state, const Registers& regs) {
    for (uint16_t i = 0; i < state.paletteRegisters.size(); ++i) {
        state.WriteByte(regs.es, static_cast<uint16_t>(regs.dx + i), state.paletteRegisters[i]);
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

// Function 1013h: BL = 0 chooses 4 pages of 64 DAC entries (BH = 0) or 16 pages of 16
// (BH = 1); BL = 1 selects page BH in the paging chosen.
void SelectColourPage(Machine::State& state, uint8_t bl, uint8_t bh) {
    const bool pages16 = (state.attributeMode & kAttributeModePages16) != 0;
    if (bl == 0 && bh <= 1) {
        state.attributeMode = static_cast<uint8_t>(bh == 1
                                                       ? state.attributeMode | kAttributeModePages16
                                                       : state.attributeMode & ~kAttributeModePages16);
    } else if (bl == 1) {
        state.colourSelect = pages16 ? (bh & 0x0F) : static_cast<uint8_t>((bh & 0x03) << 2);
    }
}

// Function 101Ah: BL = the paging (0 or 1 as 1013h sets it), BH = the page selected.
void GetColourPage(const Machine::State& state, Registers& regs) {
    const bool pages16 = (state.attributeMode & kAttributeModePages16) != 0;
    const uint8_t page = pages16 ? state.colourSelect : ((state.colourSelect >> 2) & 0x03);
    regs.bx = MakeWord(page, pages16 ? 1 : 0);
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

}  // namespace

void RunPaletteFunction(Machine::State& state, Registers& regs) {
    const uint8_t bl = LowByte(regs.bx);
    const uint8_t bh = HighByte(regs.bx);
    switch (LowByte(regs.ax)) {
    case 0x00: SetAttributeRegister(state, bl, bh); break;
    case 0x01: state.paletteRegisters[kOverscan] = bh; break;
    case 0x02: SetAllPaletteRegisters(state, regs); break;
    case 0x03: SetBlinking(state, bl); break;
    case 0x07:
        if (const uint8_t* source = AttributeRegister(state, bl)) regs.bx = MakeWord(*source, bl);
        break;
    case 0x08: regs.bx = MakeWord(state.paletteRegisters[kOverscan], bl); break;
    case 0x09: ReadPaletteRegisters(state, regs); break;
    case 0x10:  // DH red, CH green, CL blue
        state.dac[bl] = {static_cast<uint8_t>(HighByte(regs.dx) & 0x3F),
                         static_cast<uint8_t>(HighByte(regs.cx) & 0x3F),
                         static_cast<uint8_t>(LowByte(regs.cx) & 0x3F)};
        break;
    case 0x12: TransferDacBlock(state, regs, true); break;
    case 0x13: SelectColourPage(state, bl, bh); break;
    case 0x15: {
        const Rgb entry = state.dac[bl];
        regs.dx = MakeWord(entry.red, LowByte(regs.dx));
        regs.cx = MakeWord(entry.green, entry.blue);
        break;
    }
    case 0x17: TransferDacBlock(state, regs, false); break;
    case 0x18: state.pelMask = bl; break;
    case 0x19: regs.bx = MakeWord(bh, state.pelMask); break;
    case 0x1A: GetColourPage(state, regs); break;
    default: break;
    }
}

}  // namespace emu
