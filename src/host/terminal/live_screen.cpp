// SPDX-License-Identifier: MIT
// The emulated screen drawn on the terminal as the program writes it.
#include "host/terminal/live_screen.h"

#include <algorithm>

#include "host/shared/cp437.h"

namespace {

using emu::IsPlainBlank;  // what the terminal shows in its default colours
using emu::kPlainAttribute;

// Compares the machine's cells with a model of the terminal, lines_, and returns the text that
// closes the difference. Nothing is sent from here: the caller must send each returned text, in
// order, or model and terminal part. FollowRows calls MoveTo and then Draw for a differing cell,
// and these keep the cursor and rendition fields in step with the text. Model lines count from the
// first line drawn, and firstRowLine_ moves down them as the machine scrolls. Two plain blanks
// count as equal here even when their bytes differ, which saves drawing them.
bool LooksSame(emu::Cell a, emu::Cell b) { return a == b || (IsPlainBlank(a) && IsPlainBlank(b)); }

constexpr emu::Cell kPlainCell = {0x20, kPlainAttribute};

}  // namespace

// One empty line exists from the start, because MoveTo takes lines_.size() - 1 as the last line.
LiveScreen::LiveScreen(TerminalSize terminalSize, Rendition rendition)
    : size_(terminalSize), renditionOf_(rendition), lines_(1) {}

void LiveScreen::Resize(TerminalSize terminalSize) { size_ = terminalSize; }

std::string LiveScreen::PlainColours() {
    // A rendition that is not known compares unequal here, so the reset is then sent.
    if (rendition_ == TerminalRendition{}) return "";
    rendition_ = TerminalRendition{};
    return kDefaultRendition;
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
            // Forgetting the column makes the code below place it absolutely.
            cursorColumn_.reset();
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
    const std::optional<unsigned> gapStart = cursorColumn_;
    const std::optional<int> background = rendition_ ? rendition_->background : std::nullopt;
    // With the rendition not known this is false, and the gap is passed over instead of written.
    const bool plainBackground =
        rendition_ && (!background || background == renditionOf_(kPlainAttribute, blink_).background);
    // Spaces would wipe out anything drawn in the gap, so the whole gap must be blank in the
    // model. Moves to the left, or from a column not known, take the other branch.
    if (gapStart && column > *gapStart && PlainBetween(line, *gapStart, column)) {
        // A gap of blanks on the line: written as blanks where the background in force is the
        // blanks' own (black or the default), so that the line reads as text; else passed over.
        const unsigned gap = column - *gapStart;
        text += plainBackground ? std::string(gap, ' ')
                                : "\x1b[" + (gap > 1 ? std::to_string(gap) : "") + 'C';
        cursorColumn_ = column;
    } else if (cursorColumn_ != column) {
        // The terminal counts columns from 1: column 4 is ESC [5G.
        text += column == 0 ? "\r" : "\x1b[" + std::to_string(column + 1) + 'G';
        cursorColumn_ = column;
    }
    return text;
}

// The line must already exist in lines_, which MoveTo sees to first. Columns past its stored end
// count as blank.
bool LiveScreen::PlainBetween(size_t line, unsigned from, unsigned to) const {
    const std::vector<emu::Cell>& cells = lines_[line];
    for (size_t column = from; column < to && column < cells.size(); ++column) {
        if (!IsPlainBlank(cells[column])) return false;
    }
    return true;
}

std::string LiveScreen::Draw(emu::Cell cell, bool blink) {
    std::string text;
    if (IsPlainBlank(cell)) {
        text += PlainColours();
    } else {
        // A blank sets only its background, unless everything is to be set anyway.
        const bool blank = (cell.character == ' ' || cell.character == 0x00) && rendition_ &&
                           rendition_ != TerminalRendition{};
        // RenditionChange reports here what is in force after its sequence; for a blank that need
        // not be the cell's whole rendition, so this is what is remembered.
        TerminalRendition inForce;
        text += RenditionChange(rendition_, renditionOf_(cell.attribute, blink), blank, inForce);
        rendition_ = inForce;
    }
    text += Cp437Glyph(cell.character);
    // Draw follows MoveTo, which leaves the cursor's column known.
    cursorColumn_ = *cursorColumn_ + 1;
    // On 80 columns, drawing in column 79 makes the count 80 and the position is dropped. A width
    // of 0 means not known, and the count just goes on.
    if (size_.columns != 0 && *cursorColumn_ >= size_.columns) {
        cursorColumn_.reset();  // the terminal waits to wrap: the next cell is placed afresh
    }
    return text;
}

LiveScreen::Shown LiveScreen::ShownPart(const emu::Machine& machine, bool allRows) const {
    const unsigned columns = machine.Columns();
    const unsigned rows = machine.Rows();
    // A 25-row screen on a 24-row terminal shows 23 rows, which leaves the last line for the note.
    Shown shown{size_.columns == 0 ? columns : std::min(columns, size_.columns),
                allRows || size_.rows == 0 || rows <= size_.rows ? rows : size_.rows - 1, false};
    if (shown.columns == columns && shown.rows == rows) return shown;  // all of it
    const uint8_t page = machine.ActivePage();
    for (unsigned row = 0; row < rows && !shown.cut; ++row) {
        // In a row that is shown only the columns past the cut are looked at; in a hidden row, all
        // of them. Blanks left out do not count as a cut.
        for (unsigned column = row < shown.rows ? shown.columns : 0; column < columns; ++column) {
            const emu::Cell cell =
                machine.CellAt(static_cast<uint8_t>(column), static_cast<uint8_t>(row), page);
            if (!IsPlainBlank(cell)) {
                shown.cut = true;
                break;
            }
        }
    }
    // Columns cut on a terminal just as high as the screen: the note takes its last row.
    if (shown.cut && !allRows && shown.rows == size_.rows) --shown.rows;
    return shown;
}

std::string LiveScreen::Follow(const emu::Machine& machine, bool cleared) {
    std::string text;
    if (cleared) {
        // The default colours come first, since many terminals erase in the background colour in
        // force.
        text += PlainColours() + "\x1b[H\x1b[2J";
        lines_.assign(1, {});
        firstRowLine_ = 0;
        cursorLine_ = 0;
        cursorColumn_ = 0;
        noteLine_.reset();
        // Rows scrolled off before the clear must not move the fresh top line.
        scrolledOffSeen_ = machine.RowsScrolledOff();
    }
    const size_t scrolledOff = machine.RowsScrolledOff();
    // If the count went from 3 to 5, the top row is now two lines further down, and the two rows
    // that left keep their lines above it.
    firstRowLine_ += scrolledOff - scrolledOffSeen_;
    scrolledOffSeen_ = scrolledOff;
    const Shown shown = ShownPart(machine, false);
    const std::optional<size_t> noteLine =
        shown.cut ? std::optional<size_t>(firstRowLine_ + shown.rows) : std::nullopt;
    // The old note goes before the rows are drawn, as a row may now need its line, and the new one
    // comes after them. A note whose line has not changed is left alone.
    if (noteLine_ != noteLine) text += EraseNote();
    text += FollowRows(machine, shown);
    if (noteLine && !noteLine_) text += NoteAt(*noteLine, machine, shown);
    return text;
}

std::string LiveScreen::EraseNote() {
    if (!noteLine_) return "";
    const size_t line = *noteLine_;
    noteLine_.reset();
    if (line >= lines_.size()) return "";
    lines_[line].clear();  // blank now: what the program has there is drawn again
    return MoveTo(line, 0) + PlainColours() + "\x1b[2K";
}

std::string LiveScreen::NoteAt(size_t line, const emu::Machine& machine, const Shown& shown) {
    const auto size = [](unsigned columns, unsigned rows) {
        return std::to_string(columns) + "x" + std::to_string(rows);
    };
    std::string note = " The " + size(machine.Columns(), machine.Rows()) + " screen is cut to " +
                       size(shown.columns, shown.rows) +
                       " on this terminal: make it larger to see all of it. ";
    // Short of the last column, so that the terminal does not wait to wrap.
    if (size_.columns != 0 && note.size() >= size_.columns) note.resize(size_.columns - 1);
    noteLine_ = line;
    std::string text =
        MoveTo(line, 0) + PlainColours() + "\x1b[7m" + note + kDefaultRendition + "\x1b[K";
    if (line < lines_.size()) lines_[line].clear();  // what the program had there is gone
    // The note is plain ASCII, so its bytes are its columns.
    cursorColumn_ = static_cast<unsigned>(note.size());
    return text;
}

std::string LiveScreen::FollowRows(const emu::Machine& machine, const Shown& shown) {
    std::string text;
    const bool blink = machine.BlinkEnabled();
    const bool blinkChanged = blink != blink_;
    blink_ = blink;
    if (blinkChanged) rendition_.reset();  // the same attribute now needs another sequence

    const uint8_t page = machine.ActivePage();
    const unsigned columns = shown.columns;
    for (uint8_t row = 0; row < shown.rows; ++row) {
        const size_t line = firstRowLine_ + row;
        std::vector<emu::Cell> cells(columns);
        size_t width = 0;
        for (unsigned column = 0; column < columns; ++column) {
            cells[column] = machine.CellAt(static_cast<uint8_t>(column), row, page);
            if (!IsPlainBlank(cells[column])) width = column + 1;
        }
        const size_t shownWidth = line < lines_.size() ? lines_[line].size() : 0;
        // Runs to the longer of the old and new text, so leftovers are overdrawn: with 9 cells
        // shown and 5 now used, columns 5 to 8 become blanks. Blank rows below the last line draw
        // nothing and add no lines.
        for (size_t column = 0; column < std::max(width, shownWidth); ++column) {
            const emu::Cell shownCell = column < shownWidth ? lines_[line][column] : kPlainCell;
            const emu::Cell cell = column < columns ? cells[column] : kPlainCell;
            // Bit 0x80 is the one whose meaning the blink setting changes, so such a cell is drawn
            // again even when its bytes are the same.
            const bool redrawn = blinkChanged && !IsPlainBlank(cell) && (cell.attribute & 0x80) != 0;
            if (LooksSame(cell, shownCell) && !redrawn) continue;
            // MoveTo must come first: it creates lines_[line], which is indexed below.
            text += MoveTo(line, static_cast<unsigned>(column));
            text += Draw(cell, blink);
            std::vector<emu::Cell>& shownLine = lines_[line];
            if (shownLine.size() <= column) shownLine.resize(column + 1, kPlainCell);
            shownLine[column] = cell;
        }
    }
    return text;
}

// The row is in the high byte and the column in the low one: 0x0A05 is row 10, column 5. Call it
// after Follow, which brings firstRowLine_ up to date with scrolling.
std::string LiveScreen::PlaceCursor(const emu::Machine& machine) {
    const uint16_t cursor = machine.CursorPosition(machine.ActivePage());
    const unsigned column = LowByte(cursor);
    const Shown shown = ShownPart(machine, false);
    if (HighByte(cursor) >= shown.rows || column >= shown.columns) return "";
    return MoveTo(firstRowLine_ + HighByte(cursor), column);
}

std::string LiveScreen::Finish(const emu::Machine& machine) {
    std::string text = EraseNote();
    // With all rows allowed, only columns can still be cut.
    const Shown shown = ShownPart(machine, true);
    text += FollowRows(machine, shown);
    size_t below = firstRowLine_ + emu::RowsDownToCursor(machine.CursorPosition(machine.ActivePage()));
    for (size_t line = lines_.size(); line > below; --line) {
        const std::vector<emu::Cell>& cells = lines_[line - 1];
        if (std::any_of(cells.begin(), cells.end(), [](emu::Cell c) { return !IsPlainBlank(c); })) {
            below = line;
            break;
        }
    }
    text += PlainColours();
    if (shown.cut) {
        text += NoteAt(below, machine, shown);
        noteLine_.reset();  // it stays
        ++below;
    }
    return text + PlainColours() + MoveTo(below, 0);
}
