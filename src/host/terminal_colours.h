// The terminal's 16 indexed colours as the VGA's 16 text colours: the slot mapping, colour texts
// as terminals write them, and the control sequences that set and reset colours.
#pragma once

#include <stdint.h>

#include <optional>
#include <string>

#include "platform/emu/machine.h"

// The terminal's slot for a VGA text colour and back (the same exchange both ways). The VGA
// counts blue=1, green=2, cyan=3, red=4; a terminal red=1, green=2, yellow=3, blue=4: bits 0 and
// 2 trade places, so 1/4, 3/6, 9/12 and 11/14 swap and the rest stay.
uint8_t AnsiSlotOfTextColour(uint8_t textColour);

// An 8-bit-a-channel colour as a terminal shows it.
struct TerminalRgb {
    uint8_t red, green, blue;
    bool operator==(const TerminalRgb&) const = default;
};

// A 6-bit DAC colour on the terminal's 8-bit scale (v << 2 | v >> 4: 0 -> 0, 63 -> 255), and
// back (the top six bits).
TerminalRgb EightBitColour(emu::Rgb dacColour);
emu::Rgb SixBitColour(TerminalRgb colour);

// Reads a colour text of the form rgb:R/G/B, each channel 1 to 4 hexadecimal digits (X11's
// form, which xterm and tmux answer with), to 8 bits a channel; nothing when it is not one.
std::optional<TerminalRgb> ParseColourText(const std::string& text);
// "rgb:rr/gg/bb".
std::string ColourText(TerminalRgb colour);

// Control sequences, each ended by ST (ESC \).
std::string SetSlotColour(uint8_t ansiSlot, const std::string& colourText);  // OSC 4
std::string ResetSlotColour(uint8_t ansiSlot);                              // OSC 104;n
std::string SetDefaultColour(bool foreground, const std::string& colourText);  // OSC 10 / 11
std::string ResetDefaultColour(bool foreground);                              // OSC 110 / 111
// All 16 slots and both default colours back to the terminal's own (OSC 104, 110, 111).
std::string ResetAllColours();
