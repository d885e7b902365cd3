/*
 * Keeps a terminal showing the same text as an emulated screen by sending just the cells that
 * differ. Follow compares the machine's active page with lines_, the record of what has been
 * written, and for a differing cell calls MoveTo, then Draw, then updates the record. The cursor
 * position and rendition_ describe the state the terminal is left in, so the returned strings have
 * to reach it complete and in order. Finish comes last: it restores the default colours and puts
 * the cursor under the output.
 */
#include "host/live_screen.h"

#include <algorithm>

#include "host/cp437.h"
#include "host/terminal_colours.h"

namespace {

constexpr uint8_t kPlainAttribute = 0x07;

// A blank in light grey on black: what the terminal shows in its default colours.
bool IsPlain(emu::Cell cell) {
    // Character 00h counts as a blank too, so a screen cleared with zeros and one cleared with
    // spaces cause no redrawing of each other.
    return (cell.character == 0x20 || cell.character == 0x00) &&
           cell.attribute == kPlainAttribute;
}

bool LooksSame(emu::Cell a, emu::Cell b) { return a == b || (IsPlain(a) && IsPlain(b)); }

constexpr emu::Cell kPlainCell = {0x20, kPlainAttribute};

}  // namespace

// Slots 0-7 use codes 30-37 and 40-47, slots 8-15 the bright codes 90-97 and 100-107: foreground
// slot 12 gives 90 + 12 - 8 = 94. The leading 0 ends any blinking left by the sequence before.
std::string IndexedRendition(uint8_t attribute, bool blinkEnabled) {
    const uint8_t foreground = AnsiSlotOfTextColour(attribute & 0x0F);
    // Bit 7 belongs either to the blinking or to the background: 9Fh is background 1, blinking,
    // with blink enabled, and background 9, steady, without.
    const uint8_t background = AnsiSlotOfTextColour(
        blinkEnabled ? static_cast<uint8_t>((attribute >> 4) & 0x07) : attribute >> 4);
    const bool blinking = blinkEnabled && (attribute & 0x80) != 0;
    const int foregroundCode = foreground < 8 ? 30 + foreground : 90 + foreground - 8;
    const int backgroundCode = background < 8 ? 40 + background : 100 + background - 8;
    return "\x1b[0;" + std::to_string(foregroundCode) + ';' + std::to_string(backgroundCode) +
           (blinking ? ";5m" : "m");
}

// One empty line exists from the start, as MoveTo takes lines_.size() - 1 for the last line.
LiveScreen::LiveScreen(unsigned terminalColumns)
    : terminalColumns_(terminalColumns), lines_(1) {}

std::string LiveScreen::PlainColours() {
    // An empty rendition_ means the terminal is already in its default colours, so repeated calls
    // send the reset once.
    if (rendition_.empty()) return "";
    rendition_.clear();
    return "\x1b[0m";
}

std::string LiveScreen::MoveTo(size_t line, unsigned column) {
    std::string text;
    const size_t lastLine = lines_.size() - 1;
    if (line != cursorLine_) {
        const size_t target = std::min(line, lastLine);
        if (target != cursorLine_) {
            const size_t distance = target > cursorLine_ ? target - cursorLine_ : cursorLine_ - target;
            text += "\x1b[" + std::to_string(distance) + (target > cursorLine_ ? 'B' : 'A');
            cursorLine_ = target;
            // Marks the column as unknown, so that the last step places it absolutely instead of
            // filling a gap with blanks.
            cursorColumn_ = -1;
        }
    }
    if (line > lastLine) {
        // New lines come from line feeds below the last line, in the default colours so that
        // a terminal scrolling to make room does not paint them.
        text += PlainColours();
        while (lines_.size() <= line) {
            text += "\r\n";
            lines_.emplace_back();
        }
        cursorLine_ = line;
        cursorColumn_ = 0;
    }
    const int gapStart = cursorColumn_;
    // Blanks may be written only over cells recorded as blank; over anything else they would erase
    // text that Follow believes is still shown.
    if (gapStart >= 0 && static_cast<int>(column) > gapStart && PlainBetween(line, gapStart, column)) {
        // A gap of blanks on the line is written as blanks, so that the line reads as text: in
        // light grey on black when drawing in indexed colours, else in the default colours.
        if (!rendition_.empty()) {
            const std::string plain = IndexedRendition(kPlainAttribute, blink_);
            if (plain != rendition_) text += plain;
            rendition_ = plain;
        }
        text += std::string(column - gapStart, ' ');
        cursorColumn_ = static_cast<int>(column);
    } else if (cursorColumn_ != static_cast<int>(column)) {
        // The terminal counts columns from 1: column 4 is sent as 5.
        text += column == 0 ? "\r" : "\x1b[" + std::to_string(column + 1) + 'G';
        cursorColumn_ = static_cast<int>(column);
    }
    return text;
}

bool LiveScreen::PlainBetween(size_t line, int from, unsigned to) const {
    const std::vector<emu::Cell>& cells = lines_[line];
    // Columns past the end of the record have never been drawn and count as blank.
    for (size_t column = static_cast<size_t>(from); column < to && column < cells.size(); ++column) {
        if (!IsPlain(cells[column])) return false;
    }
    return true;
}

std::string LiveScreen::Draw(emu::Cell cell, bool blink) {
    std::string text;
    if (IsPlain(cell)) {
        text += PlainColours();
    } else {
        const std::string rendition = IndexedRendition(cell.attribute, blink);
        if (rendition != rendition_) {
            text += rendition;
            rendition_ = rendition;
        }
    }
    text += Cp437Glyph(cell.character);
    ++cursorColumn_;
    // On an 80-column terminal the cell at column 79 brings the count to 80, and the position
    // becomes unknown. A width of 0 turns this check off.
    if (terminalColumns_ != 0 && cursorColumn_ >= static_cast<int>(terminalColumns_)) {
        cursorColumn_ = -1;  // the terminal waits to wrap: the next cell is placed afresh
    }
    return text;
}

std::string LiveScreen::Follow(const emu::Machine& machine, bool cleared) {
    std::string text;
    if (cleared) {
        text += PlainColours() + "\x1b[H\x1b[2J";
        lines_.assign(1, {});
        firstRowLine_ = 0;
        cursorLine_ = 0;
        cursorColumn_ = 0;
        // Rows that scrolled off before the clearing must not count again in the subtraction
        // below.
        scrolledOffSeen_ = machine.RowsScrolledOff();
    }
    const size_t scrolledOff = machine.RowsScrolledOff();
    // Rows that scrolled off keep their lines on the terminal, so the screen's top row moves down
    // the record: after three more rows, row 0 is drawn three lines lower.
    firstRowLine_ += scrolledOff - scrolledOffSeen_;
    scrolledOffSeen_ = scrolledOff;
    const bool blink = machine.BlinkEnabled();
    const bool blinkChanged = blink != blink_;
    blink_ = blink;
    // No real sequence equals this mark, so the next coloured cell sends its own; being non-empty,
    // it also makes PlainColours send a reset.
    if (blinkChanged) rendition_ = "?";  // the same attribute now needs another sequence

    const uint8_t page = machine.ActivePage();
    const unsigned columns =
        terminalColumns_ == 0 ? machine.Columns() : std::min<unsigned>(machine.Columns(), terminalColumns_);
    for (uint8_t row = 0; row < machine.Rows(); ++row) {
        const size_t line = firstRowLine_ + row;
        std::vector<emu::Cell> cells(columns);
        size_t width = 0;
        for (unsigned column = 0; column < columns; ++column) {
            cells[column] = machine.CellAt(static_cast<uint8_t>(column), row, page);
            if (!IsPlain(cells[column])) width = column + 1;
        }
        const size_t shownWidth = line < lines_.size() ? lines_[line].size() : 0;
        for (size_t column = 0; column < std::max(width, shownWidth); ++column) {
            const emu::Cell shown = column < shownWidth ? lines_[line][column] : kPlainCell;
            const emu::Cell cell = cells[column];
            // Only attributes with bit 7 look different under the other blink setting, so these
            // cells are drawn again although their contents are unchanged.
            const bool redrawn = blinkChanged && !IsPlain(cell) && (cell.attribute & 0x80) != 0;
            if (LooksSame(cell, shown) && !redrawn) continue;
            text += MoveTo(line, static_cast<unsigned>(column));
            text += Draw(cell, blink);
            // The reference is taken after MoveTo, which may add to lines_ and so move its
            // elements.
            std::vector<emu::Cell>& shownLine = lines_[line];
            if (shownLine.size() <= column) shownLine.resize(column + 1, kPlainCell);
            shownLine[column] = cell;
        }
    }
    return text;
}

std::string LiveScreen::Finish(const emu::Machine& machine) {
    const uint16_t cursor = machine.CursorPosition(machine.ActivePage());
    size_t below = firstRowLine_ + HighByte(cursor) + (LowByte(cursor) != 0 ? 1 : 0);
    // Text below the cursor's row pushes the end further down, to the line after the last one that
    // is not blank.
    for (size_t line = lines_.size(); line > below; --line) {
        const std::vector<emu::Cell>& cells = lines_[line - 1];
        if (std::any_of(cells.begin(), cells.end(), [](emu::Cell c) { return !IsPlain(c); })) {
            below = line;
            break;
        }
    }
    return PlainColours() + MoveTo(below, 0);
}
