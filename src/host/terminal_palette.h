// The terminal's colours kept in step with the emulated VGA's 16 text colours: what the program
// does to the palette registers and the DAC, the terminal's 16 colours show at once.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "host/terminal_colours.h"
#include "host/terminal_query.h"
#include "platform/emu/machine.h"

class TerminalPalette {
public:
    // Starts from the colours the terminal answered. Into the DAC entries that the machine's
    // palette registers select for text colours 0-15 go the terminal's colours of the same
    // meaning, 8-bit channels cut to 6 bits; a slot the terminal did not answer keeps the VGA's
    // own colour.
    TerminalPalette(const TerminalColours& colours, emu::Machine& machine);

    // The control sequences that make the terminal show what the machine shows now: OSC 4 for
    // each text colour that changed (the terminal's own colour text, or OSC 104 for a slot it
    // did not answer, when a colour comes back to where it started). While the 16 colours are
    // the colours before a fade, darkened together by the same shift, the terminal's default
    // foreground and background darken by it too (OSC 10, 11); they come back when the fade
    // ends.
    std::string Follow(const emu::Machine& machine);

    // At the end of the run: what Follow gives, and when the run ended in the middle of a fade
    // (Ctrl-C), the colours as they were before the fade and the default colours back.
    std::string PutBack(const emu::Machine& machine);

private:
    using Colours = std::array<emu::Rgb, 16>;
    std::string SlotText(uint8_t textColour, emu::Rgb colour) const;
    std::string DefaultColoursText(const Colours& now) const;

    std::array<std::optional<std::string>, 16> startTexts_;  // by text colour
    std::optional<std::string> foregroundText_;
    std::optional<std::string> backgroundText_;
    Colours start_{};   // the text colours at the start of the run
    Colours shown_{};   // what the terminal was last told
    Colours beforeFade_{};  // the colours the last fade started from (the colours now outside one)
    int fadeShift_ = 0;     // how far the default colours are darkened now (0: not at all)
};

// The colours the machine shows for text colours 0-15: palette register, then DAC entry.
std::array<emu::Rgb, 16> TextColours(const emu::Machine& machine);

// How far the colours now are the colours before darkened, every channel of every colour shifted
// right by the same 1 to 5 bits; 8 when every colour is black (and was not all black before);
// 0 when they are not such a darkening.
int DarkeningShift(const std::array<emu::Rgb, 16>& before, const std::array<emu::Rgb, 16>& now);
