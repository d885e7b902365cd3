// SPDX-License-Identifier: MIT
// The emulated PC's screen drawn on the terminal as the program writes it, from the line where
// the terminal's cursor was at the start, in the terminal's indexed colours so that its palette
// applies to what is already drawn.
#pragma once

#include <stddef.h>

#include <optional>
#include <string>
#include <vector>

#include "host/terminal/ansi_slot.h"
#include "host/terminal/sgr.h"
#include "platform/emu/machine.h"

class LiveScreen {
public:
    // terminalColumns: the terminal's width (cells past it are not drawn); 0 when unknown.
    // rendition: how the terminal is told a cell's colours.
    explicit LiveScreen(unsigned terminalColumns, Rendition rendition = IndexedColours);

    // The control sequences and text that bring the terminal up to the machine's screen: each
    // cell that differs from what the terminal shows is drawn; rows the screen scrolled up stay
    // on the terminal above it. cleared: the program blanked its whole screen, and the terminal
    // clears its screen too (its scrollback stays).
    std::string Follow(const emu::Machine& machine, bool cleared);

    // The terminal's cursor onto the cell of the machine's cursor (when the terminal shows that
    // cell), so that a program waiting for a key shows its cursor where it is.
    std::string PlaceCursor(const emu::Machine& machine);

    // At the end of the run: the default colours, and the cursor at the start of the line below
    // everything drawn and below the program's cursor, where the shell's prompt comes.
    std::string Finish(const emu::Machine& machine);

private:
    std::string MoveTo(size_t line, unsigned column);
    std::string Draw(emu::Cell cell, bool blink);
    std::string PlainColours();
    // Whether the terminal shows only blanks in the default colours from one column up to
    // another on a line.
    bool PlainBetween(size_t line, unsigned from, unsigned to) const;

    unsigned terminalColumns_;
    Rendition renditionOf_;
    // What the terminal shows, a line each from the first line drawn on; cells past the end of a
    // line are blanks in the terminal's default colours.
    std::vector<std::vector<emu::Cell>> lines_;
    size_t firstRowLine_ = 0;  // the line where the screen's top row is drawn
    size_t scrolledOffSeen_ = 0;
    size_t cursorLine_ = 0;
    std::optional<unsigned> cursorColumn_ = 0;  // not known after the terminal's last column
    // The rendition in force; not known after the blink setting changed.
    std::optional<TerminalRendition> rendition_ = TerminalRendition{};
    bool blink_ = true;
};

