/*
 * Turns the emulated PC's text screen into text for a terminal or a plain file. UsedRows puts the
 * rows the machine kept as removed ahead of those on the active page; either renderer then takes
 * that list, trims the end of each row and converts its characters to glyphs. RenderColour also
 * reads the palette, DAC and blink setting when it is called, so every row is drawn in the colours
 * the machine holds at that moment.
 */
#include "host/screen_render.h"

#include <stdint.h>

#include "host/cp437.h"

namespace {

constexpr uint8_t kPlainAttribute = 0x07;  // light grey on black, the attribute of a cleared screen

bool IsBlank(const emu::Cell& cell) { return cell.character == 0x20 || cell.character == 0x00; }

// The cells of a row up to its last one for which keep says yes.
template <typename Keep>
size_t UsedWidth(const ScreenRow& row, Keep keep) {
    size_t width = row.size();
    while (width > 0 && !keep(row[width - 1])) --width;
    return width;
}

// A 6-bit DAC value on the 8-bit scale of the terminal: 0 -> 0, 63 -> 255.
uint8_t EightBit(uint8_t sixBit) {
    return static_cast<uint8_t>((sixBit << 2) | (sixBit >> 4));
}

// The colour the adapter shows for a text colour 0..15: palette register, then DAC entry.
TerminalRgb ShownColour(const emu::Machine& machine, uint8_t textColour) {
    // The mask keeps the DAC index within 0..63.
    const uint8_t dacEntry = machine.PaletteRegister(textColour) & 0x3F;
    const emu::Rgb rgb = machine.Dac(dacEntry);
    return {EightBit(rgb.red), EightBit(rgb.green), EightBit(rgb.blue)};
}

std::string SelectGraphicRendition(const emu::Machine& machine, uint8_t attribute,
                                   ColourDepth depth) {
    const bool blinkBit = (attribute & 0x80) != 0;
    const bool blinking = blinkBit && machine.BlinkEnabled();
    // With blinking on, bit 7 is no part of the background: F0h gives background 7, blinking; with
    // it off, background 15, steady.
    const uint8_t background =
        machine.BlinkEnabled() ? static_cast<uint8_t>((attribute >> 4) & 0x07) : attribute >> 4;
    // The leading 0 clears the previous rendition, so blinking does not carry over into a cell
    // without it.
    return "\x1b[0;" + SgrColour(depth, ShownColour(machine, attribute & 0x0F), false) + ';' +
           SgrColour(depth, ShownColour(machine, background), true) + (blinking ? ";5m" : "m");
}

}  // namespace

std::vector<ScreenRow> UsedRows(const emu::Machine& machine) {
    std::vector<ScreenRow> rows = machine.RemovedRows();
    const uint8_t page = machine.ActivePage();
    const uint16_t cursor = machine.CursorPosition(page);
    // A cursor in column 0 leaves its own row out: 0500h ends at row 4, and 0000h gives -1, so no
    // row of the page is taken.
    const int lastRow = HighByte(cursor) - (LowByte(cursor) == 0 ? 1 : 0);
    for (int row = 0; row <= lastRow && row < machine.Rows(); ++row) {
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
        const size_t width = UsedWidth(row, [](const emu::Cell& cell) { return !IsBlank(cell); });
        for (size_t column = 0; column < width; ++column) text += Cp437Glyph(row[column].character);
        text += '\n';
    }
    return text;
}

std::string RenderColour(const std::vector<ScreenRow>& rows, const emu::Machine& machine,
                         ColourDepth depth) {
    std::string text;
    for (const ScreenRow& row : rows) {
        const size_t width = UsedWidth(row, [](const emu::Cell& cell) {
            // A blank in another attribute counts as used, since its background can show.
            return !(IsBlank(cell) && cell.attribute == kPlainAttribute);
        });
        for (size_t column = 0; column < width; ++column) {
            if (column == 0 || row[column].attribute != row[column - 1].attribute) {
                text += SelectGraphicRendition(machine, row[column].attribute, depth);
            }
            text += Cp437Glyph(row[column].character);
        }
        // Resetting before the line break keeps the background from running on; the next row
        // selects its rendition anew at column 0.
        if (width > 0) text += "\x1b[0m";
        text += '\n';
    }
    return text;
}
