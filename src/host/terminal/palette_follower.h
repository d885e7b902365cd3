// SPDX-License-Identifier: MIT
// The terminal's colours kept in step with the emulated VGA's 16 text colours: what the program
// does to the palette registers and the DAC, the terminal's 16 colours show at once.
#pragma once

#include <array>
#include <string>

#include "host/terminal/terminal_palette.h"
#include "platform/emu/machine.h"

// The 16 text colours as the machine shows them, by text colour.
using TextColours = std::array<emu::Rgb, 16>;

class PaletteFollower {
public:
    // Starts from the colours the terminal told. Into the DAC entries that the machine's palette
    // registers select for text colours 0-15 go the terminal's colours of the same meaning,
    // 8-bit channels cut to 6 bits; a slot the terminal did not tell keeps the VGA's own colour.
    PaletteFollower(TerminalPalette& palette, const StartColours& start, emu::Machine& machine);

    // The control sequences that make the terminal show what the machine shows now: a slot set
    // for each text colour that changed (put back to the terminal's own when a colour comes back
    // to where it started). While the 16 colours are the colours before a fade, darkened together
    // by the same shift, the terminal's default foreground and background darken by it too; they
    // come back when the fade ends.
    std::string Follow(const emu::Machine& machine);

    // At the end of the run: what Follow gives, and when the run ended in the middle of a fade
    // (Ctrl-C), the colours as they were before the fade and the default colours back.
    std::string PutBack(const emu::Machine& machine);

    // Once what Follow and PutBack gave is written: where they changed colours, what the terminal
    // needs besides to show the changes on what is already drawn.
    void ChangesWritten();

    // Without changing what is known of the terminal: what would put it back now that the
    // terminal shows what Follow gave (the colours before the fade and the default colours, in
    // the middle of one; nothing outside one), and what then brings back what it shows now.
    // For a signal that ends or stops the program.
    std::string PutBackText() const;
    std::string ResumeText() const;

private:
    std::string SlotChange(uint8_t textColour, emu::Rgb colour) const;
    // Whether the terminal told both its default colours: only then are they darkened in a fade.
    bool DefaultColoursTold() const;
    // The default colours darkened as far as the fade is; onlyChanged: leaves out one the
    // terminal shows already.
    std::string DarkenedDefaults(bool onlyChanged) const;
    std::string PutBackDefaults() const;

    TerminalPalette& palette_;
    std::optional<Rgb8> startForeground_;
    std::optional<Rgb8> startBackground_;
    TextColours start_{};       // the text colours at the start of the run
    TextColours shown_{};       // what the terminal was last told
    TextColours beforeFade_{};  // the colours the last fade started from (the colours now outside one)
    int fadeShift_ = 0;         // how far the default colours are darkened now (0: not at all)
    bool changesUnshown_ = false;  // colour changes given that ChangesWritten has not shown
    // The darkened default colours the terminal was last told in this fade.
    std::optional<Rgb8> foregroundShown_;
    std::optional<Rgb8> backgroundShown_;
};

// The colours the machine shows for text colours 0-15: palette register, then DAC entry.
TextColours TextColoursOf(const emu::Machine& machine);

// The shift that leaves nothing of an 8-bit channel: every colour black.
constexpr int kShiftToBlack = 8;

// How far the colours now are the colours before darkened, every channel of every colour shifted
// right by the same 1 to 5 bits; kShiftToBlack when every colour is black (and was not all black
// before); 0 when they are not such a darkening.
int DarkeningShift(const TextColours& before, const TextColours& now);
