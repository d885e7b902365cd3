// SPDX-License-Identifier: MIT
#include "support/video_calls.h"

#include "platform/emu/machine.h"

// Picks calls out of the emulated PC's int 10h log, by the whole of AX or by AH alone, and keeps
// the log's order.
std::vector<Registers> VideoCallsWithAx(uint16_t ax) {
    std::vector<Registers> calls;
    for (const Registers& regs : emu::Pc().InterruptCalls(0x10)) {
        if (regs.ax == ax) calls.push_back(regs);
    }
    return calls;
}

std::vector<uint16_t> PaletteServiceSequence() {
    std::vector<uint16_t> sequence;
    for (const Registers& regs : emu::Pc().InterruptCalls(0x10)) {
        // AL holds the subfunction, so only AH is compared: 1000h and 1012h both pass.
        if (HighByte(regs.ax) == 0x10) sequence.push_back(regs.ax);
    }
    return sequence;
}
