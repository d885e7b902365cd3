// SPDX-License-Identifier: MIT
// The colours the VGA shows for a text cell: the attribute's colours through the palette
// registers and the DAC, on the 8-bit scale of a terminal or a picture.
#pragma once

#include <stdint.h>

#include "host/shared/rgb8.h"
#include "platform/emu/machine.h"

// The DAC colour the adapter shows for a text colour 0..15: palette register, then DAC entry.
emu::Rgb ShownDacColour(const emu::Machine& machine, uint8_t textColour);
// The same on the 8-bit scale.
Rgb8 ShownColour(const emu::Machine& machine, uint8_t textColour);

// What an attribute asks for under a blink setting: attribute bit 7 makes the cell blink over
// background colours 0-7, or gives background colours 8-15.
struct AttributeColours {
    uint8_t foreground;  // text colour 0..15
    uint8_t background;  // text colour 0..15
    bool blinking;
};
AttributeColours ColoursOf(uint8_t attribute, bool blinkEnabled);
// Under the machine's blink setting.
AttributeColours ColoursOf(const emu::Machine& machine, uint8_t attribute);
