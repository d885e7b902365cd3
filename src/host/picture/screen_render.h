// SPDX-License-Identifier: MIT
// The emulated PC's screen as terminal text: the rows a run used, as plain UTF-8 text or drawn
// in the colours the adapter shows.
#pragma once

#include <string>
#include <vector>

#include "host/picture/colour_depth.h"
#include "platform/emu/machine.h"

using ScreenRow = std::vector<emu::Cell>;

// The rows the run showed, in order: the rows that left the screen while it ran (scrolled off
// the top or cleared, see Machine::RemovedRows), then the rows of the active page from the top
// down to the cursor's row, that row only when the cursor is not in its first column.
std::vector<ScreenRow> UsedRows(const emu::Machine& machine);

// Each row as CP437 glyphs in UTF-8 with its trailing blanks removed, closed by a line feed.
std::string RenderPlainText(const std::vector<ScreenRow>& rows);

// Each row drawn cell by cell in colour, 24-bit or the nearest entries of the 256-colour palette
// as depth says, each colour resolved through its palette register and DAC entry; attribute bit
// 7 blinks (SGR 5) or selects a bright background as the machine's blink setting says. A row is
// drawn up to its last cell that is not a blank in attribute 07h, and the attributes are reset
// before the line feed.
std::string RenderColour(const std::vector<ScreenRow>& rows, const emu::Machine& machine,
                         ColourDepth depth);
