/*
 * Resolves text attributes and colours against the machine's present state: ColoursOf splits an
 * attribute by the blink mode, and ShownColour takes a colour number through palette and DAC.
 */
#include "host/shown_colour.h"

TerminalRgb ShownColour(const emu::Machine& machine, uint8_t textColour) {
    return EightBitColour(machine.Dac(machine.PaletteRegister(textColour) & 0x3F));
}

AttributeColours ColoursOf(const emu::Machine& machine, uint8_t attribute) {
    const bool blinkBit = (attribute & 0x80) != 0;
    const bool blinkMode = machine.BlinkEnabled();
    return {static_cast<uint8_t>(attribute & 0x0F),
            static_cast<uint8_t>(blinkMode ? (attribute >> 4) & 0x07 : attribute >> 4),
            blinkBit && blinkMode};
}
