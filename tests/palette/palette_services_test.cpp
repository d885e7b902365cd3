// SPDX-License-Identifier: MIT
// The read of the palette registers: every byte is FFh until the adapter answers, so that an
// adapter that does not answer leaves FFh behind; the answer fills all 17 bytes.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "palette/palette_state.h"
#include "platform/emu/machine.h"
#include "platform/platform.h"
#include "support/program_run.h"

namespace {

// The buffer handed to the read and what it held when the read's first platform call began,
// taken by a Ctrl-Break handler, which the emulated PC runs at the start of a platform call.
std::array<uint8_t, kPaletteRegisterCount> registers;
std::vector<uint8_t> beforeTheBios;

void TakeSnapshot() {
    if (beforeTheBios.empty()) beforeTheBios.assign(registers.begin(), registers.end());
}

TEST(GetPaletteRegisters, FillsEveryByteWithFFBeforeTheAdapterAnswers) {
    emu::Pc().PowerOn();
    emu::Pc().SetPaletteRegister(4, 0x2B);
    emu::Pc().SetPaletteRegister(16, 0x11);  // overscan
    registers.fill(0x55);
    beforeTheBios.clear();
    RunBare([] {
        emu::Pc().WatchPlatformCalls(TakeSnapshot);
        GetPaletteRegisters(registers.data());
        emu::Pc().WatchPlatformCalls(nullptr);
    });
    EXPECT_EQ(beforeTheBios, std::vector<uint8_t>(kPaletteRegisterCount, 0xFF));
    std::array<uint8_t, kPaletteRegisterCount> expected;
    for (uint8_t i = 0; i < kPaletteRegisterCount; ++i) expected[i] = emu::Pc().PaletteRegister(i);
    EXPECT_EQ(registers, expected);  // 16 palette registers, then the overscan register
}

}  // namespace
