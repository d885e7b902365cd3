// SPDX-License-Identifier: MIT
// The colours the VGA shows for a text colour and an attribute.
#include "host/picture/shown_colour.h"

// The mask keeps the DAC index within 0-63, whatever the upper two bits of the palette register
// hold.
emu::Rgb ShownDacColour(const emu::Machine& machine, uint8_t textColour) {
    return machine.Dac(machine.PaletteRegister(textColour) & 0x3F);
}

Rgb8 ShownColour(const emu::Machine& machine, uint8_t textColour) {
    return EightBitColour(ShownDacColour(machine, textColour));
}

// Attribute 9Fh is foreground 15 on background 1, blinking, when blink is enabled, and 15 on 9,
// steady, when it is not.
AttributeColours ColoursOf(uint8_t attribute, bool blinkEnabled) {
    const bool blinkBit = (attribute & 0x80) != 0;
    return {static_cast<uint8_t>(attribute & 0x0F),
            static_cast<uint8_t>(blinkEnabled ? (attribute >> 4) & 0x07 : attribute >> 4),
            blinkBit && blinkEnabled};
}

AttributeColours ColoursOf(const emu::Machine& machine, uint8_t attribute) {
    return ColoursOf(attribute, machine.BlinkEnabled());
}
