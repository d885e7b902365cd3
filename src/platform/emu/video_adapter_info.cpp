// SPDX-License-Identifier: MIT
// The video BIOS functions through which a program learns what adapter and mode it has: 0Fh
// (current mode), 12h BL = 10h (EGA information) and 1Ah (display combination).
#include "platform/emu/machine_state.h"

namespace emu {

namespace {

// Display combination code of a VGA with a colour analog display, and none as the second one.
constexpr uint16_t kVgaColourDisplay = 0x0008;
constexpr uint8_t kVideoMemory256K = 0x03;  // 12h BL = 10h: BL = 3

}  // namespace

// AL = mode, with bit 7 set when the mode set kept the screen; AH = columns; BH = active page.
void GetVideoMode(const Machine::State& state, Registers& regs) {
    const uint8_t kept = state.Bda(bda::kVideoControl) & 0x80;
    regs.ax = MakeWord(state.Columns(), static_cast<uint8_t>(state.Bda(bda::kMode) | kept));
    regs.bx = MakeWord(state.Bda(bda::kActivePage), LowByte(regs.bx));
}

// BH = 1 for a monochrome mode (CRT controller at 3B4h), BL = video memory, CH = feature
// connector bits, CL = the switch settings the BIOS keeps at 0088h.
void GetEgaInformation(const Machine::State& state, Registers& regs) {
    const bool mono = state.BdaWord(bda::kCrtcPort) == 0x03B4;
    const uint8_t switches = state.Bda(bda::kVideoSwitches);
    regs.bx = MakeWord(mono ? 1 : 0, kVideoMemory256K);
    regs.cx = MakeWord(static_cast<uint8_t>(switches >> 4), switches & 0x0F);
}

// AL = 00h reads the display combination: AL = 1Ah (supported), BX = the active display code
// low, the alternate high; AH is no result and stays. Setting it (AL = 01h) is not supported:
// nothing changes.
void RunDisplayCombination(Registers& regs) {
    if (LowByte(regs.ax) != 0x00) return;
    regs.ax = MakeWord(HighByte(regs.ax), 0x1A);
    regs.bx = kVgaColourDisplay;
}

}  // namespace emu
