// SPDX-License-Identifier: MIT
// The program's screen drawn on the terminal as it is written: what a terminal shows after the
// sequences, read back through a small model of one.
#include "host/terminal/live_screen.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace {

// A terminal that understands what LiveScreen sends: CR, LF, cursor up, down, forward and to a
// column, home, erase the screen and the line, SGR, and UTF-8 text. Each cell keeps its glyph
// and the rendition it was written in, as the whole SGR sequence from the default rendition
// would give it ("0;fg;bg", ";5" when blinking, "7" in reverse video). Of unlimited size, or of
// a given height (lines scrolled off its top are out of the cursor's reach, as on a terminal)
// and width (a glyph past it is a failure).
struct TerminalModel {
    size_t height = 0, width = 0;  // 0: unlimited
    // The first line on the terminal's screen; those above it have scrolled off.
    size_t Top() const { return height != 0 && lines.size() > height ? lines.size() - height : 0; }
    bool reverse = false;
    struct Cell {
        std::string glyph = " ";
        std::string rendition;  // empty: the default colours
        int background = 0;     // its SGR code; 0: the default colour
    };
    // Starts as one empty line, because `line` is used as an index without a check: a glyph needs
    // the cursor's line to exist. LF keeps this true by opening lines, and cursor down by stopping
    // at the last one.
    std::vector<std::vector<Cell>> lines{1};
    size_t line = 0, column = 0;
    std::string rendition;
    int foreground = 0, background = 0;  // 0: the default colour
    bool blinking = false;
    int clears = 0;

    // Applies the codes from left to right on top of what is in force, then builds `rendition`
    // from the result. After "0;34;41", a lone "97" gives "0;97;41", so tests compare what a glyph
    // looks like and not which bytes were sent. An empty parameter text still runs the loop once
    // and reads as 0, a reset.
    void SelectGraphicRendition(const std::string& parameters) {
        size_t at = 0;
        do {
            const size_t end = std::min(parameters.find(';', at), parameters.size());
            const int code = std::atoi(parameters.substr(at, end - at).c_str());
            if (code == 0) {
                foreground = background = 0;
                blinking = reverse = false;
            } else if (code == 7) {
                reverse = true;
            } else if (code == 5 || code == 25) {
                blinking = code == 5;
            } else if ((code >= 30 && code <= 37) || (code >= 90 && code <= 97) || code == 39) {
                // 39 is stored as 0, as 49 is for the background, so a colour put back to the
                // default compares equal to one that was not set.
                foreground = code == 39 ? 0 : code;
            } else if ((code >= 40 && code <= 47) || (code >= 100 && code <= 107) || code == 49) {
                background = code == 49 ? 0 : code;
            } else {
                ADD_FAILURE() << "unexpected SGR parameter " << code;
            }
            at = end + 1;
        } while (at < parameters.size());
        rendition = foreground == 0 && background == 0 && !blinking
                        ? ""
                        : "0;" + std::to_string(foreground) + ';' + std::to_string(background) +
                              (blinking ? ";5" : "");
        if (reverse) rendition += "7";
    }

    // The cursor and rendition carry over from one call to the next, so successive texts act as
    // one stream. An escape sequence has to be whole within one text, as its final byte is looked
    // for without regard to the end.
    void Take(const std::string& text) {
        for (size_t i = 0; i < text.size();) {
            const char c = text[i];
            if (c == '\r') {
                column = 0;
                ++i;
            } else if (c == '\n') {
                // LF keeps the column; only CR returns it to 0. On the last line it opens a new
                // one, and once there are more lines than `height` this moves Top() down by one,
                // which is how the model scrolls.
                if (++line >= lines.size()) lines.emplace_back();
                ++i;
            } else if (c == '\x1b') {
                ASSERT_EQ(text[i + 1], '[') << "at " << i;
                size_t end = i + 2;
                while (!(text[end] >= 0x40 && text[end] <= 0x7E)) ++end;
                // The parameters lie between '[' and the final byte: "\x1b[0;97;44m" gives
                // "0;97;44" and 'm'.
                const std::string parameters = text.substr(i + 2, end - i - 2);
                // A missing count means 1, as for the cursor movements of a real terminal.
                const int n = parameters.empty() ? 1 : std::atoi(parameters.c_str());
                switch (text[end]) {
                case 'A': line -= std::min<size_t>(line - Top(), n); break;
                // Stops at the last existing line and opens none, so a drawer that needs a new
                // line has to send LF.
                case 'B': line = std::min(line + n, lines.size() - 1); break;
                // Moves without writing: the cells passed over keep their glyphs and colours.
                case 'C': column += n; break;
                // The sequence counts columns from 1, the model from 0.
                case 'G': column = n - 1; break;
                case 'H':
                    line = Top();
                    column = 0;
                    break;
                case 'J': {
                    // Taken before the lines are dropped, since Top() depends on how many there
                    // are. The first resize removes the screen's lines, the second brings back
                    // empty ones, and lines that have scrolled off stay. The cursor does not move,
                    // so in a model of unlimited height, left with one line, home has to come
                    // before further text.
                    const size_t top = Top();
                    lines.resize(top);
                    lines.resize(top + std::max<size_t>(height, 1));
                    ++clears;
                    break;
                }
                case 'K':
                    if (parameters == "2") {
                        lines[line].clear();
                    } else if (lines[line].size() > column) {
                        // Erased cells are removed and not kept as coloured blanks, so RenditionAt
                        // and BackgroundAt cannot be asked about them.
                        lines[line].resize(column);
                    }
                    break;
                case 'm': SelectGraphicRendition(parameters); break;
                default: ADD_FAILURE() << "unexpected sequence " << text.substr(i, end - i + 1);
                }
                i = end + 1;
            } else {
                // Continuation bytes (10xxxxxx) are gathered with their lead byte, so a glyph of
                // several bytes takes one cell and moves the cursor by one column.
                size_t length = 1;
                while (i + length < text.size() && (text[i + length] & 0xC0) == 0x80) ++length;
                std::vector<Cell>& cells = lines[line];
                if (width != 0 && column >= width) ADD_FAILURE() << "a glyph past the width";
                // A gap left by a cursor movement is filled with blanks in the default colours.
                if (cells.size() <= column) cells.resize(column + 1);
                cells[column++] = {text.substr(i, length), rendition, background};
                i += length;
            }
        }
    }
    // The shell's prompt on the terminal's last line: what is drawn from there scrolls it.
    void StartAtTheBottom() {
        // Needs a height other than 0. The lines just fill the screen, so Top() is still 0 and the
        // first LF scrolls.
        lines.assign(height, {});
        line = height - 1;
    }
    // `at` counts from the first line of all, including those scrolled off. A missing line and a
    // blank one both give "", so a test that must tell them apart looks at lines.size().
    std::string Text(size_t at) const {
        std::string text;
        if (at < lines.size()) {
            for (const Cell& cell : lines[at]) text += cell.glyph;
        }
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
    }
    // Unlike Text, this checks no bounds: the cell must have been drawn.
    std::string RenditionAt(size_t at, size_t column) const { return lines[at][column].rendition; }
    int BackgroundAt(size_t at, size_t column) const { return lines[at][column].background; }
};

class LiveScreenTest : public ::testing::Test {
protected:
    // `pc` refers to a machine the fixture does not own, so it is powered on again before each
    // test to drop what an earlier one left on the screen.
    void SetUp() override { pc.PowerOn(); }
    void Write(const std::string& text) {
        for (char c : text) {
            // AH = 0x0E is the BIOS's teletype output, which moves the cursor, obeys CR and LF and
            // scrolls at the bottom. The inner cast keeps a character above 0x7F from spreading
            // its sign into AH.
            Registers regs{static_cast<uint16_t>(0x0E00 | static_cast<uint8_t>(c)), 0, 0, 0, 0, 0, 0};
            CallVideoBios(regs);
        }
    }
    // Stores the cells directly: unlike Write, it leaves the cursor where it is and chooses the
    // attribute.
    void Put(uint8_t column, uint8_t row, const std::string& text, uint8_t attribute) {
        for (char c : text) pc.SetCellAt(column++, row, {static_cast<uint8_t>(c), attribute});
    }
    emu::Machine& pc = emu::Pc();
    LiveScreen screen{{80, 25}};
    TerminalModel terminal;
};

TEST(IndexedRendition, UsesTheTerminalsSlotsForTheVgaColours) {
    struct Case {
        uint8_t attribute;
        bool blink;
        const char* rendition;
    };
    // The low four bits are the foreground and bits 4 to 6 the background. Bit 7 is blinking or a
    // bright background, as `blink` says: 0x9E is background 1 with ";5" (44) in one case and
    // background 9 (104) in the other.
    const Case cases[] = {
        {0x07, true, "\x1b[0;37;40m"},
        {0x1F, true, "\x1b[0;97;44m"},   // bright white on blue
        {0x41, true, "\x1b[0;34;41m"},   // blue on red
        {0x36, true, "\x1b[0;33;46m"},   // brown on cyan
        {0x9E, true, "\x1b[0;93;44;5m"},  // yellow on blue, blinking
        {0x9E, false, "\x1b[0;93;104m"},  // yellow on bright blue
        {0xC8, false, "\x1b[0;90;101m"},  // dark grey on bright red
        {0x8B, true, "\x1b[0;96;40;5m"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IndexedRendition(c.attribute, c.blink), c.rendition) << int(c.attribute);
    }
}

TEST(RenditionChange, SendsOnlyWhatDiffersAndForABlankOnlyItsBackground) {
    const TerminalRendition plain{};
    const TerminalRendition blueOnRed{34, 41, false};
    const TerminalRendition blinking{34, 41, true};
    struct Case {
        const char* name;
        // Without a known rendition nothing can be left out, so the change begins with a reset.
        std::optional<TerminalRendition> from;
        TerminalRendition to;
        bool blank;
        const char* change;
        // What the terminal is left with, which for a blank is not `to`: from {34, 41, blinking}
        // to a blank on 40 only the background is sent, so 34 and blinking stay in force and the
        // next change must start from them.
        TerminalRendition inForce;
    };
    const Case cases[] = {
        {"from nothing known", std::nullopt, blueOnRed, false, "\x1b[0;34;41m", blueOnRed},
        {"the same", blueOnRed, blueOnRed, false, "", blueOnRed},
        {"foreground", blueOnRed, {97, 41, false}, false, "\x1b[97m", {97, 41, false}},
        {"background", blueOnRed, {34, 100, false}, false, "\x1b[100m", {34, 100, false}},
        {"blinking on", blueOnRed, blinking, false, "\x1b[5m", blinking},
        {"blinking off", blinking, blueOnRed, false, "\x1b[25m", blueOnRed},
        {"a blank", blinking, {30, 40, false}, true, "\x1b[40m", {34, 40, true}},
        {"a blank on the same background", blueOnRed, {37, 41, true}, true, "", blueOnRed},
        {"the default colours", blueOnRed, plain, false, "\x1b[0m", plain},
        {"the default colours again", plain, plain, false, "", plain},
        {"from the default colours", plain, blueOnRed, false, "\x1b[34;41m", blueOnRed},
    };
    for (const Case& c : cases) {
        TerminalRendition inForce;
        EXPECT_EQ(RenditionChange(c.from, c.to, c.blank, inForce), c.change) << c.name;
        EXPECT_EQ(inForce, c.inForce) << c.name;
    }
}

TEST_F(LiveScreenTest, DrawsWhatChangedInItsColoursAndNothingElse) {
    Put(2, 0, "QR", 0x1F);
    Put(0, 2, "C", 0x07);
    terminal.Take(screen.Follow(pc, false));
    EXPECT_EQ(terminal.Text(0), "  QR");
    EXPECT_EQ(terminal.Text(1), "");
    EXPECT_EQ(terminal.Text(2), "C");
    EXPECT_EQ(terminal.RenditionAt(0, 2), "0;97;44");
    EXPECT_EQ(terminal.RenditionAt(2, 0), "0;37;40");
    EXPECT_EQ(screen.Follow(pc, false), "") << "nothing new";

    Put(3, 0, "x", 0x4E);
    // Kept in a variable because it is needed twice: Follow counts a change as drawn once it has
    // returned it, and a second call would give nothing.
    const std::string sent = screen.Follow(pc, false);
    EXPECT_EQ(sent.find('Q'), std::string::npos) << "only the changed cell: " << sent;
    terminal.Take(sent);
    EXPECT_EQ(terminal.Text(0), "  Qx");
    EXPECT_EQ(terminal.RenditionAt(0, 3), "0;93;41");
    // Rows 0 to 2 are in use, so a fourth line would mean an LF too many.
    EXPECT_EQ(terminal.lines.size(), 3u) << "no line opened below what is drawn";
}

TEST_F(LiveScreenTest, BlanksBetweenWordsAreWrittenAsBlanks) {
    Put(0, 0, "0x3F 0x00", 0x07);
    const std::string sent = screen.Follow(pc, false);
    // The text has to be found in one piece, so a cursor movement or a colour change in place of
    // the blank would fail here.
    EXPECT_NE(sent.find("0x3F 0x00"), std::string::npos) << sent;
}

TEST_F(LiveScreenTest, RowsThatScrollOffStayAboveTheScreen) {
    for (int line = 0; line < 30; ++line) {
        Write("line " + std::to_string(line) + "\r\n");
        // Following after each line lets at most one row scroll between two calls, so each line is
        // on the screen for at least one of them. By the end six rows have scrolled off.
        terminal.Take(screen.Follow(pc, false));
    }
    for (int line = 0; line < 30; ++line) {
        EXPECT_EQ(terminal.Text(line), "line " + std::to_string(line));
    }
    terminal.Take(screen.Finish(pc));
    EXPECT_EQ(terminal.line, 30u) << "the prompt comes below the last line";
    EXPECT_EQ(terminal.column, 0u);
}

TEST_F(LiveScreenTest, AClearOfTheScreenClearsTheTerminalAndDrawingStartsAtItsTop) {
    Write("before\r\n\r\n");
    terminal.Take(screen.Follow(pc, false));
    // AH = 6 with AL = 0 blanks a whole window, here from row 0, column 0 to row 24, column 79
    // (0x184F), in the attribute in BH.
    Registers clear{0x0600, 0x1700, 0x0000, 0x184F, 0, 0, 0};  // blank in white on blue
    CallVideoBios(clear);
    // Blanking leaves the cursor on row 2, where "after" would then appear; AH = 2 moves it to the
    // top left.
    Registers home{0x0200, 0, 0, 0, 0, 0, 0};
    CallVideoBios(home);
    terminal.Take(screen.Follow(pc, true));
    EXPECT_EQ(terminal.clears, 1);
    // A blank's foreground does not show: only its background is sent.
    EXPECT_EQ(terminal.BackgroundAt(0, 0), 44) << "the blanks keep their colour";
    // The erase leaves this unlimited model one line; the other 24 are opened because blue blanks
    // have to be drawn on each row.
    EXPECT_EQ(terminal.lines.size(), 25u);
    Write("after");
    terminal.Take(screen.Follow(pc, false));
    EXPECT_EQ(terminal.Text(0), "after");
}

TEST_F(LiveScreenTest, FinishGoesBelowTheCursorAndBelowEverythingDrawn) {
    struct Case {
        const char* what;
        uint16_t cursor;     // row high, column low
        int lastDrawnRow;    // -1: nothing drawn
        // The larger of the cursor's row, plus one if its column is not 0, and the row after the
        // last one drawn. For 0x0305 with row 1 drawn that is max(4, 2) = 4; for 0x0100 with row 6
        // drawn, max(1, 7) = 7.
        size_t line;
    };
    const Case cases[] = {
        {"nothing written", 0x0000, -1, 0},
        {"cursor at the start of row 3", 0x0300, 1, 3},
        {"cursor inside row 3", 0x0305, 1, 4},
        {"text below the cursor", 0x0100, 6, 7},
    };
    for (const Case& c : cases) {
        pc.PowerOn();
        LiveScreen fresh({80, 25});
        TerminalModel model;
        if (c.lastDrawnRow >= 0) Put(0, static_cast<uint8_t>(c.lastDrawnRow), "x", 0x07);
        // The BIOS keeps the cursor of page 0 at 0040:0050, so this places it without writing any
        // text.
        pc.SetWordAt(0x40, 0x50, c.cursor);
        model.Take(fresh.Follow(pc, false));
        model.Take(fresh.Finish(pc));
        EXPECT_EQ(model.line, c.line) << c.what;
        EXPECT_EQ(model.column, 0u) << c.what;
        EXPECT_EQ(model.rendition, "") << c.what << ": default colours for the prompt";
    }
}

TEST_F(LiveScreenTest, CellsPastTheTerminalsWidthAreNotDrawn) {
    // The 0 rows do not keep row 0 from being drawn. Columns 38 and 39 take "ab", while "cd" would
    // fall on 40 and 41.
    LiveScreen narrow({40, 0});
    Put(38, 0, "abcd", 0x07);
    terminal.Take(narrow.Follow(pc, false));
    EXPECT_EQ(terminal.Text(0), std::string(38, ' ') + "ab");
}

// Row r of a screen filled for the small-terminal cases: 64 characters, its number at both ends.
std::string FilledRow(unsigned row) {
    // Padded to two digits so that all rows are equally long and a cut falls at the same place in
    // each.
    const std::string number = (row < 10 ? "0" : "") + std::to_string(row);
    return "row " + number + std::string(54, '.') + "end " + number.substr(0, 2);
}

bool HasNote(const std::string& line) { return line.find(" screen is cut to ") != std::string::npos; }

// On a terminal smaller than the screen (its prompt on the last line), the screen shows from its
// top-left cell as far as it fits and never scrolls its top row out of reach: a row changed last
// is still drawn where it belongs. Where something drawn is not shown, a note says so.
TEST_F(LiveScreenTest, ASmallTerminalShowsTheScreenAsFarAsItFitsWithANoteWhereItIsCut) {
    struct Case {
        const char* what;
        TerminalSize size;
        unsigned rowsUsed;
        unsigned shownColumns, shownRows;
        bool note;
    };
    // A note takes a line of its own, so 20 rows show 19 and 40x25 shows 24 although all 25 would
    // fit, while 40x30 has room for 25 and the note. With 19 rows used on 24 nothing drawn is
    // lost, hence no note.
    const Case cases[] = {
        {"fewer rows", {80, 20}, 25, 80, 19, true},
        {"fewer columns", {40, 30}, 25, 40, 25, true},
        {"fewer columns, as many rows", {40, 25}, 25, 40, 24, true},
        {"24 rows, 19 used", {80, 24}, 19, 80, 19, false},
        {"as large as the screen", {80, 25}, 25, 80, 25, false},
    };
    for (const Case& c : cases) {
        pc.PowerOn();
        LiveScreen small(c.size);
        TerminalModel model;
        model.height = c.size.rows;
        model.width = c.size.columns;
        model.StartAtTheBottom();
        const size_t first = model.line;
        for (unsigned row = 0; row < c.rowsUsed; ++row) {
            Put(0, static_cast<uint8_t>(row), FilledRow(row), 0x07);
        }
        model.Take(small.Follow(pc, false));
        // Changed after everything else is drawn, so the cursor has to climb back to the top row.
        // Had that row scrolled off, cursor up would stop short and "ROW" would land on another
        // line.
        Put(0, 0, "ROW", 0x07);
        model.Take(small.Follow(pc, false));

        EXPECT_GE(first, model.Top()) << c.what << ": the top row is still on the terminal";
        for (unsigned row = 0; row < c.shownRows; ++row) {
            std::string expected = row < c.rowsUsed ? FilledRow(row) : "";
            if (row == 0) expected.replace(0, 3, "ROW");
            expected = expected.substr(0, c.shownColumns);
            EXPECT_EQ(model.Text(first + row), expected) << c.what << ", row " << row;
        }
        const std::string below = model.Text(first + c.shownRows);
        EXPECT_EQ(HasNote(below), c.note) << c.what << ": " << below;
        if (c.note) {
            const std::string cut = std::to_string(c.shownColumns) + "x" + std::to_string(c.shownRows);
            EXPECT_NE(below.find(cut), std::string::npos) << c.what << ": " << below;
            EXPECT_EQ(model.RenditionAt(first + c.shownRows, 1), "7") << "in reverse video";
        }
        for (size_t line = first + c.shownRows + 1; line < model.lines.size(); ++line) {
            EXPECT_EQ(model.Text(line), "") << c.what << ": nothing below, line " << line;
        }
    }
}

TEST_F(LiveScreenTest, ATerminalResizedLargerGetsTheWholeScreenAgainWithoutTheNote) {
    LiveScreen live({80, 20});
    TerminalModel model;
    model.height = 20;
    model.width = 80;
    model.StartAtTheBottom();
    for (unsigned row = 0; row < 25; ++row) Put(0, static_cast<uint8_t>(row), FilledRow(row), 0x07);
    model.Take(live.Follow(pc, false));
    // Without the note here, its absence after the resize would prove nothing.
    ASSERT_TRUE(HasNote(model.Text(model.lines.size() - 1)));

    model.height = 30;
    // The model and the LiveScreen each have to be told the new size before the next Follow, which
    // is passed true to draw everything again.
    live.Resize({80, 30});
    model.Take(live.Follow(pc, true));
    // Read after the drawing, which now starts at the terminal's top line and not at the old
    // prompt's.
    const size_t top = model.Top();
    for (unsigned row = 0; row < 25; ++row) EXPECT_EQ(model.Text(top + row), FilledRow(row));
    for (size_t line = top + 25; line < model.lines.size(); ++line) EXPECT_EQ(model.Text(line), "");

    // Smaller again: cut again, from the terminal's top line.
    model.height = 12;
    model.width = 30;
    live.Resize({30, 12});
    model.Take(live.Follow(pc, true));
    for (unsigned row = 0; row < 11; ++row) {
        EXPECT_EQ(model.Text(model.Top() + row), FilledRow(row).substr(0, 30));
    }
    EXPECT_TRUE(HasNote(model.Text(model.Top() + 11))) << model.Text(model.Top() + 11);
}

TEST_F(LiveScreenTest, AtTheEndTheRowsThatWereCutAreDrawnBelowAndTheNoteGoes) {
    LiveScreen live({80, 20});
    TerminalModel model;
    model.height = 20;
    model.width = 80;
    model.StartAtTheBottom();
    const size_t first = model.line;
    for (unsigned row = 0; row < 25; ++row) Put(0, static_cast<uint8_t>(row), FilledRow(row), 0x07);
    pc.SetWordAt(0x40, 0x50, 0x1800);  // the cursor on the last row
    model.Take(live.Follow(pc, false));
    // Row 19 has to replace the note on its line, and the rows after it scroll the terminal. That
    // may push the top rows off, which Text can still read.
    model.Take(live.Finish(pc));
    for (unsigned row = 0; row < 25; ++row) EXPECT_EQ(model.Text(first + row), FilledRow(row));
    EXPECT_EQ(model.line, first + 25);
    EXPECT_EQ(model.column, 0u);
}

TEST_F(LiveScreenTest, TheBlinkSettingRedrawsTheCellsItChanges) {
    Put(0, 0, "b", 0x9E);
    Put(1, 0, "w", 0x1E);
    terminal.Take(screen.Follow(pc, false));
    EXPECT_EQ(terminal.RenditionAt(0, 0), "0;93;44;5");
    // AX = 0x1003 with BL = 0 makes bit 7 a bright background. No cell in video memory changes, so
    // comparing characters and attributes alone would miss it: "b" (0x9E) must be sent again,
    // while "w" (0x1E) looks the same.
    Registers intensity{0x1003, 0x0000, 0, 0, 0, 0, 0};
    CallVideoBios(intensity);
    const std::string sent = screen.Follow(pc, false);
    EXPECT_EQ(sent.find('w'), std::string::npos) << "a cell without bit 7 stays: " << sent;
    terminal.Take(sent);
    EXPECT_EQ(terminal.RenditionAt(0, 0), "0;93;104");
}

}  // namespace
