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
#include "host/terminal/tty/terminal_size.h"
#include "platform/emu/machine.h"

class LiveScreen {
public:
    // terminalSize: the terminal's (a size not known is taken as large enough). rendition: how
    // the terminal is told a cell's colours.
    explicit LiveScreen(TerminalSize terminalSize, Rendition rendition = IndexedColours);

    // The control sequences and text that bring the terminal up to the machine's screen: each
    // cell that differs from what the terminal shows is drawn; rows the screen scrolled up stay
    // on the terminal above it. cleared: the program blanked its whole screen, and the terminal
    // clears its screen too (its scrollback stays).
    //
    // On a terminal smaller than the screen, the screen is shown as far as it fits, from its
    // top-left cell: columns past the terminal's width are not drawn, nor rows that would
    // scroll the screen's top row off the terminal. While something the program drew is not
    // shown, the terminal's line below the rows shown (its last line, or the line below the
    // screen when only columns are cut) holds a note that says so, in reverse video.
    std::string Follow(const emu::Machine& machine, bool cleared);

    // The terminal has another size: the next Follow, with cleared, draws the whole screen
    // afresh for it from the terminal's top line (what a resized terminal shows of the lines
    // drawn before is not known).
    void Resize(TerminalSize terminalSize);

    // The terminal's cursor onto the cell of the machine's cursor (when the terminal shows that
    // cell), so that a program waiting for a key shows its cursor where it is.
    std::string PlaceCursor(const emu::Machine& machine);

    // At the end of the run: the rows that were not shown drawn too (nothing above them is
    // drawn again, so the terminal may scroll), the default colours, and the cursor at the
    // start of the line below everything drawn and below the program's cursor, where the
    // shell's prompt comes; below the note, when columns were still cut.
    std::string Finish(const emu::Machine& machine);

private:
    // How much of the screen the terminal shows.
    struct Shown {
        unsigned columns;
        unsigned rows;
        bool cut;  // something the program drew is not shown
    };
    // allRows: at the end, when the terminal may scroll.
    Shown ShownPart(const emu::Machine& machine, bool allRows) const;
    std::string FollowRows(const emu::Machine& machine, const Shown& shown);
    std::string NoteAt(size_t line, const emu::Machine& machine, const Shown& shown);
    std::string EraseNote();
    std::string MoveTo(size_t line, unsigned column);
    std::string Draw(emu::Cell cell, bool blink);
    std::string PlainColours();
    // Whether the terminal shows only blanks in the default colours from one column up to
    // another on a line.
    bool PlainBetween(size_t line, unsigned from, unsigned to) const;

    TerminalSize size_;
    Rendition renditionOf_;
    std::optional<size_t> noteLine_;  // where the note is shown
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

