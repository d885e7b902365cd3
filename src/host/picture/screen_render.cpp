// SPDX-License-Identifier: MIT
// The rows a run used, as plain text or in the adapter's colours.
#include "host/picture/screen_render.h"

#include <stdint.h>

#include "host/shared/cp437.h"
#include "host/picture/shown_colour.h"
#include "host/terminal/sgr.h"

namespace {

// The cells of a row up to its last one for which keep says yes.
template <typename Keep>
size_t UsedWidth(const ScreenRow& row, Keep keep) {
    // Searches from the right, so blanks between kept cells stay; a row with nothing to keep has
    // width 0.
    size_t width = row.size();
    while (width > 0 && !keep(row[width - 1])) --width;
    return width;
}

// An attribute's colours as the adapter shows them, from the default rendition on.
std::string ShownRendition(const emu::Machine& machine, uint8_t attribute, ColourDepth depth) {
    // Each sequence starts from the default rendition, so blinking from the cell before does not
    // carry over to one that is steady.
    const AttributeColours colours = ColoursOf(machine, attribute);
    return SelectGraphicRendition(
        "0;" + SgrColour(depth, ShownColour(machine, colours.foreground), false) + ';' +
        SgrColour(depth, ShownColour(machine, colours.background), true) +
        (colours.blinking ? ";5" : ""));
}

}  // namespace

// Starts with the rows that have left the screen and appends those still on it, which keeps the
// order in which they were shown.
std::vector<ScreenRow> UsedRows(const emu::Machine& machine) {
    std::vector<ScreenRow> rows = machine.RemovedRows();
    const uint8_t page = machine.ActivePage();
    const unsigned used = emu::RowsDownToCursor(machine.CursorPosition(page));
    // The second test keeps the reading within the screen even if the cursor's position lies below
    // its last row.
    for (unsigned row = 0; row < used && row < machine.Rows(); ++row) {
        ScreenRow cells;
        for (uint8_t column = 0; column < machine.Columns(); ++column) {
            cells.push_back(machine.CellAt(column, static_cast<uint8_t>(row), page));
        }
        rows.push_back(std::move(cells));
    }
    return rows;
}

std::string RenderPlainText(const std::vector<ScreenRow>& rows) {
    std::string text;
    for (const ScreenRow& row : rows) {
        // Only the character counts here, as a trailing blank on a coloured background is
        // invisible in plain text.
        const size_t width =
            UsedWidth(row, [](emu::Cell cell) { return !emu::IsBlankCharacter(cell.character); });
        for (size_t column = 0; column < width; ++column) text += Cp437Glyph(row[column].character);
        text += '\n';
    }
    return text;
}

std::string RenderColour(const std::vector<ScreenRow>& rows, const emu::Machine& machine,
                         ColourDepth depth) {
    std::string text;
    for (const ScreenRow& row : rows) {
        // A blank with another attribute than 07h is kept, because its background shows.
        const size_t width = UsedWidth(row, [](emu::Cell cell) { return !emu::IsPlainBlank(cell); });
        for (size_t column = 0; column < width; ++column) {
            // A sequence goes out only where the attribute changes: cells with 07h, 07h and 1Fh
            // need two. The first cell always gets one, as the row before ended in the default
            // rendition.
            if (column == 0 || row[column].attribute != row[column - 1].attribute) {
                text += ShownRendition(machine, row[column].attribute, depth);
            }
            text += Cp437Glyph(row[column].character);
        }
        // Without this the background could run on into the next line. A row of width 0 sent no
        // sequence and needs no reset.
        if (width > 0) text += kDefaultRendition;
        text += '\n';
    }
    return text;
}
