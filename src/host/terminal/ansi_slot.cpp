// SPDX-License-Identifier: MIT
// The terminal's colour slots as the VGA's text colours.
#include "host/terminal/ansi_slot.h"

uint8_t AnsiSlotOfTextColour(uint8_t textColour) {
    return static_cast<uint8_t>((textColour & 0x0A) | ((textColour & 1) << 2) |
                                ((textColour >> 2) & 1));
}
