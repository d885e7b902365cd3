// SPDX-License-Identifier: MIT
// "/F n": darkens every colour to black in 8 timer-paced steps, clears the window while the
// screen is black, then gives the colours of the program's copy back.
#include "palette/fade.h"

#include "console/scrolling.h"
#include "palette/palette_state.h"
#include "platform/platform.h"
#include "text/numbers.h"

namespace {

constexpr uint16_t kTickLowOffset = 0x006C;
constexpr uint16_t kTickHighOffset = 0x006E;
constexpr uint8_t kFadeSteps = 8;
constexpr int16_t kSlowestFade = 5;

// Busy-waits until the BIOS tick count moves. The two words are read separately, low first,
// with interrupts on; any difference from the first reading counts as the edge. DOS is asked
// about Ctrl-Break first, so that one pressed during the fade is taken within a tick.
void WaitForTickEdge() {
    CheckCtrlBreak();
    const uint16_t low = PeekWord(kBiosDataSegment, kTickLowOffset);
    const uint16_t high = PeekWord(kBiosDataSegment, kTickHighOffset);
    for (;;) {
        const uint16_t nowLow = PeekWord(kBiosDataSegment, kTickLowOffset);
        const uint16_t nowHigh = PeekWord(kBiosDataSegment, kTickHighOffset);
        if (nowLow != low || nowHigh != high) return;
    }
}

// The exit step of a fade: a process that ends while the colours are dark (Ctrl-Break) gives
// them back first.
void GiveColoursBack() {
    SetExitChainHead(Palette.ExitStepBeforeFade);
    SetDacBlock(0, kExchangedDacEntries, Palette.DacTable);
}

}  // namespace

void FadeToBlack(const Text& slowText) {
    int16_t slowDown = ParseNumber(slowText);
    if (slowDown < 0) slowDown = 0;
    if (slowDown > kSlowestFade) slowDown = kSlowestFade;
    Palette.ExitStepBeforeFade = ExitChainHead();
    SetExitChainHead(GiveColoursBack);
    FadeDacBlock(0, kExchangedDacEntries, Palette.DacTable, static_cast<uint8_t>(slowDown));
    ClearWindow();
    SetDacBlock(0, kExchangedDacEntries, Palette.DacTable);
    SetExitChainHead(Palette.ExitStepBeforeFade);
}

void FadeDacBlock(uint16_t first, uint16_t count, const uint8_t* source, uint8_t slowDown) {
    uint8_t darkened[kDacEntries * 3];
    // The scratch table holds 256 entries; a block reaching past them is cut there.
    if (first > kDacEntries) first = kDacEntries;
    if (count > kDacEntries - first) count = static_cast<uint16_t>(kDacEntries - first);
    WaitForTickEdge();
    for (uint8_t step = 1; step <= kFadeSteps; ++step) {
        for (uint16_t i = first * 3; i < (first + count) * 3; ++i) {
            darkened[i] = static_cast<uint8_t>(source[i] >> step);
        }
        SetDacBlock(first, count, darkened + first * 3);
        for (uint16_t edge = 0; edge <= slowDown; ++edge) WaitForTickEdge();
    }
}
