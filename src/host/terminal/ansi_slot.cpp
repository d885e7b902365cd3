// SPDX-License-Identifier: MIT
// The terminal's colour slots as the VGA's text colours.
#include "host/terminal/ansi_slot.h"

#include "host/picture/shown_colour.h"

uint8_t AnsiSlotOfTextColour(uint8_t textColour) {
    // Bits 1 and 3 stay put: 6 (0110b) gives 2 | 0 | 1 = 3, and 3 gives 2 | 4 | 0 = 6.
    return static_cast<uint8_t>((textColour & 0x0A) | ((textColour & 1) << 2) |
                                ((textColour >> 2) & 1));
}

int ForegroundSgr(uint8_t ansiSlot) { return ansiSlot < 8 ? 30 + ansiSlot : 90 + ansiSlot - 8; }

TerminalRendition IndexedColours(uint8_t attribute, bool blinkEnabled) {
    const AttributeColours colours = ColoursOf(attribute, blinkEnabled);
    // The split into colours comes first, as the exchange works on single colour numbers: 1Eh has
    // foreground 14, slot 11, SGR 93, and background 1, slot 4, SGR 44.
    const uint8_t foreground = AnsiSlotOfTextColour(colours.foreground);
    const uint8_t background = AnsiSlotOfTextColour(colours.background);
    return {ForegroundSgr(foreground), background < 8 ? 40 + background : 100 + background - 8,
            colours.blinking};
}

std::string IndexedRendition(uint8_t attribute, bool blinkEnabled) {
    return WholeRendition(IndexedColours(attribute, blinkEnabled));
}
