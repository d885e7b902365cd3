// SPDX-License-Identifier: MIT
// Console start-up values, the text-mode and font switch, and shut-down on every end of the
// process.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/attributes.h"
#include "console/console_device.h"
#include "console/console_state.h"
#include "console/cursor.h"
#include "console/cursor_shapes.h"
#include "console/delay_tone_keyboard.h"
#include "console_fixture.h"
#include "runtime/process.h"
#include "runtime/text_stream.h"

namespace {

using emu::Pc;

// Runs the console on an emulated PC and compares its state, the logged int 10h calls, video
// memory and DOS output with tables of expected values. Start-up tests plant a mode, font and BIOS
// data first, then start the console and look at what it took over. Shut-down tests run a small
// program under emu::RunProgram, which gives back its exit code, and inspect the machine
// afterwards. Those programs take no arguments, so the case and the observations travel through
// the globals gShutdownCase and gEarlier. The log is cleared just before the part whose calls are
// counted.
std::vector<uint16_t> VideoCallsAx() {
    std::vector<uint16_t> calls;
    for (const Registers& regs : Pc().InterruptCalls(0x10)) calls.push_back(regs.ax);
    return calls;
}

// --- Start-up --------------------------------------------------------------------------------

struct StartCase {
    const char* name;
    VideoSetup setup;
    // The character height is in the high byte and the BIOS mode in the low byte: 0x1003 is mode 3
    // with 16-line characters.
    uint16_t startMode;
    // The last column is in the low byte and the last row in the high byte, both from 0: 0x184F is
    // column 79, row 24.
    uint16_t screenMax;
    uint16_t videoSegment;
    uint8_t directWrites;
};

class StartValues : public ::testing::TestWithParam<StartCase> {};

// The BIOS data is prepared by hand, so that each value in Console can be traced to the place it
// was read from.
TEST_P(StartValues, AreReadFromTheBiosWithoutTouchingTheScreen) {
    const StartCase& c = GetParam();
    Pc().PowerOn();
    Pc().SetModeForTest(c.setup.mode);
    if (c.setup.fontHeight != 0) Pc().LoadRomFontForTest(c.setup.fontHeight);
    // A position away from the corner tells a cursor that was read from one that was merely
    // zeroed.
    Pc().SetWordAt(kBiosDataSegment, 0x50, PackCell(12, 3));  // page 0 cursor
    // The set-up's own video calls and stores must not be counted among those of start-up.
    Pc().ClearLog();

    StartProcessAndConsole();

    EXPECT_EQ(Console.StartMode, c.startMode);
    EXPECT_EQ(Console.CurrentMode, c.startMode);
    EXPECT_EQ(Console.ScreenMax, c.screenMax);
    EXPECT_EQ(Console.WindowTopLeft, 0);
    EXPECT_EQ(Console.WindowBottomRight, c.screenMax);
    EXPECT_EQ(Console.VideoMemory.segment, c.videoSegment);
    // The BIOS word at 0x4E is the offset of the displayed page, which is where the console has to
    // draw.
    EXPECT_EQ(Console.VideoMemory.offset, Pc().WordAt(kBiosDataSegment, 0x4E));
    EXPECT_EQ(Console.DirectWrites, c.directWrites);
    EXPECT_EQ(Console.VideoPage, 0);
    EXPECT_EQ(Console.CursorColumn, 12);
    EXPECT_EQ(Console.CursorRow, 3);
    EXPECT_EQ(Console.CursorShape, Pc().CursorShape());
    EXPECT_EQ(Console.StartCursorShape, Pc().CursorShape());
    EXPECT_EQ(Console.CurrentAttr, 0x07);
    EXPECT_EQ(Console.StartAttr, 0x07);
    EXPECT_EQ(Console.ScrollAtBottom, 1);
    EXPECT_EQ(Console.TabWidth, 8);
    EXPECT_EQ(Console.UserFontHeight, 14);
    EXPECT_EQ(Console.UserFontLoaded, 0);
    EXPECT_EQ(Console.UserFontBit7, 0);
    // The console's step must be at the head of the exit chain, so that it runs before steps
    // installed earlier.
    EXPECT_EQ(ExitChainHead(), ConsoleExitStep);

    // Start-up asks for the ROM 8x14 font's address and reads the cursor, nothing else.
    const std::vector<Registers> calls = Pc().InterruptCalls(0x10);
    // The checks below index both calls, so a wrong count has to stop the test here.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].ax, 0x1130);
    EXPECT_EQ(HighByte(calls[0].bx), 0x02);
    // The function number is in AH; AL is masked off because the cursor read does not depend on
    // it.
    EXPECT_EQ(calls[1].ax & 0xFF00, 0x0300);
    EXPECT_EQ(Pc().CountVideoMemoryStores(), 0u);

    // The same font request is repeated to learn the address that start-up should have kept. It
    // comes after the calls were collected and counted, so it does not disturb the count above.
    Registers font{};
    font.ax = 0x1130;
    font.bx = 0x0200;
    CallVideoBios(font);
    EXPECT_EQ(Console.UserFontData.segment, font.es);
    EXPECT_EQ(Console.UserFontData.offset, font.bp);

    // The standard output is the open console device; the input stays the process's.
    EXPECT_EQ(StandardOutput().Mode, kStreamOutput);
    EXPECT_EQ(StandardOutput().InOutFunc, ConsoleInOut);
    EXPECT_STREQ(StandardOutput().Name, "CRT");
    EXPECT_NE(StandardInput().InOutFunc, ConsoleInOut);
}

// With 400 scan lines the rows follow from the font: 400 / 14 gives 28 rows, so the last is 27
// (0x1B), and 400 / 8 gives 50, so the last is 49 (0x31). Mode 13h has 40 columns, hence 0x27 in
// the low byte. Modes 7 and 13h start with direct writes off.
INSTANTIATE_TEST_SUITE_P(
    Modes, StartValues,
    ::testing::Values(StartCase{"Mode3Font8x16", {0x03, 16}, 0x1003, 0x184F, 0xB800, 1},
                      StartCase{"Mode3Font8x14", {0x03, 14}, 0x0E03, 0x1B4F, 0xB800, 1},
                      StartCase{"Mode3Font8x8", {0x03, 8}, 0x0803, 0x314F, 0xB800, 1},
                      StartCase{"Mode7", {0x07, 0}, 0x1007, 0x184F, 0xB000, 0},
                      StartCase{"Mode13h", {0x13, 0}, 0x0813, 0x1827, 0xB800, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Started while another page is displayed, the console takes that page's cursor and draws on
// that page, straight into its memory or through the BIOS, and leaves page 0 alone.
class StartedOnPageOne : public ::testing::TestWithParam<VideoSetup> {};

TEST_P(StartedOnPageOne, TakesItsCursorAndDrawsOnIt) {
    Pc().PowerOn();
    Pc().SetModeForTest(GetParam().mode);
    const uint16_t pageSize = Pc().WordAt(kBiosDataSegment, 0x4C);
    // Page 1 is made the displayed one by writing the BIOS data directly. The page number, the
    // page's offset and its cursor must agree, since the console is checked against all three.
    Pc().SetByteAt(kBiosDataSegment, 0x62, 1);
    Pc().SetWordAt(kBiosDataSegment, 0x4E, pageSize);
    Pc().SetWordAt(kBiosDataSegment, 0x52, PackCell(5, 2));  // page 1 cursor

    StartProcessAndConsole();
    EXPECT_EQ(Console.VideoPage, 1);
    EXPECT_EQ(Console.VideoMemory.offset, pageSize);
    EXPECT_EQ(Console.CursorColumn, 5);
    EXPECT_EQ(Console.CursorRow, 2);

    // An attribute other than the default 0x07 makes the written cell differ from a blank one in
    // colour as well as in character.
    Console.CurrentAttr = 0x1E;
    WriteText("Q");
    // MoveCursor counts from 1 and the BIOS from 0, so (10, 4) is expected as column 9, row 3 on
    // page 1.
    MoveCursor(10, 4);
    EXPECT_EQ(Pc().CellAt(5, 2, 1), (emu::Cell{'Q', 0x1E}));
    // Page 0 must still hold the blank cell in the default colour, and its cursor must not have
    // moved.
    EXPECT_EQ(Pc().CellAt(5, 2, 0), (emu::Cell{' ', 0x07}));
    EXPECT_EQ(Pc().CursorPosition(1), PackCell(9, 3));
    EXPECT_EQ(Pc().CursorPosition(0), PackCell(0, 0));
}

INSTANTIATE_TEST_SUITE_P(Modes, StartedOnPageOne,
                         ::testing::Values(VideoSetup{0x03, 0}, VideoSetup{0x07, 0}),
                         [](const auto& info) {
                             // The parameter has no name field, so the name comes from the mode:
                             // mode 3 starts with direct writes on, mode 7 with them off.
                             return info.param.mode == 0x03 ? std::string("DirectWrites")
                                                            : std::string("ThroughTheBios");
                         });

// --- A cursor or rows byte that another program or the BIOS left odd ------------------------

struct OddStartCase {
    const char* name;
    VideoSetup setup;
    uint16_t biosCursor;  // page 0, packed: column low, row high
    bool rowsByteZero;    // 0040:0084 left at 0, as CGA and MDA BIOSes leave it
    uint16_t screenMax;
    uint16_t cursor;      // where the console's cursor starts, packed
};

class OddStart : public ::testing::TestWithParam<OddStartCase> {};

// A cursor outside the screen is brought inside at start-up, and the character written next must
// land at the corrected place.
TEST_P(OddStart, PutsTheConsoleOnTheScreen) {
    const OddStartCase& c = GetParam();
    Pc().PowerOn();
    Pc().SetModeForTest(c.setup.mode);
    if (c.setup.fontHeight != 0) Pc().LoadRomFontForTest(c.setup.fontHeight);
    Pc().SetWordAt(kBiosDataSegment, 0x50, c.biosCursor);
    if (c.rowsByteZero) Pc().SetByteAt(kBiosDataSegment, 0x84, 0);

    StartProcessAndConsole();
    EXPECT_EQ(Console.ScreenMax, c.screenMax);
    EXPECT_EQ(Console.WindowBottomRight, c.screenMax);
    EXPECT_EQ(PackCell(Console.CursorColumn, Console.CursorRow), c.cursor);

    // What the program prints appears there (read from video memory: the emulated PC's own cell
    // access goes by the rows byte).
    WriteText("Q");
    // The packed maximum holds the last column, so the width is one more: 79 gives 80.
    const uint16_t columns = static_cast<uint16_t>(CellColumn(c.screenMax) + 1);
    // Cells are numbered row by row. For column 0, row 24 of an 80-column screen this is 24 * 80 =
    // 1920.
    const uint16_t cell = static_cast<uint16_t>(CellRow(c.cursor) * columns + CellColumn(c.cursor));
    // A cell takes two bytes, the character first, so cell 1920 is read at offset 3840.
    EXPECT_EQ(Pc().ByteAt(Console.VideoMemory.segment, static_cast<uint16_t>(2 * cell)), 'Q');
}

// A row below the screen gives the last row and column 0, even if the column was valid: (10, 25)
// becomes (0, 24). A column past the end gives column 0 on the same row: (80, 5) becomes (0, 5).
// The limits are those of the actual screen, so row 25 stays in 80x50 but not in 80x25. A zero
// rows byte counts as 25 rows.
INSTANTIATE_TEST_SUITE_P(
    Cases, OddStart,
    ::testing::Values(
        OddStartCase{"ParkedOnRow25", {0x03, 0}, PackCell(10, 25), false, 0x184F, PackCell(0, 24)},
        OddStartCase{"ParkedOnRow255", {0x03, 0}, PackCell(0, 255), false, 0x184F, PackCell(0, 24)},
        OddStartCase{"ColumnPastTheEnd", {0x03, 0}, PackCell(80, 5), false, 0x184F, PackCell(0, 5)},
        OddStartCase{"BothPastTheEnd", {0x03, 0}, PackCell(200, 30), false, 0x184F, PackCell(0, 24)},
        OddStartCase{"LastColumnStays", {0x03, 0}, PackCell(79, 10), false, 0x184F, PackCell(79, 10)},
        OddStartCase{"LastRowStays", {0x03, 0}, PackCell(6, 24), false, 0x184F, PackCell(6, 24)},
        OddStartCase{"Row25StaysIn80x50", {0x03, 8}, PackCell(3, 25), false, 0x314F, PackCell(3, 25)},
        OddStartCase{"Row50In80x50", {0x03, 8}, PackCell(3, 50), false, 0x314F, PackCell(0, 49)},
        OddStartCase{"Column40InMode1", {0x01, 0}, PackCell(40, 3), false, 0x1827, PackCell(0, 3)},
        OddStartCase{"RowsByteZeroIs25Rows", {0x03, 0}, PackCell(5, 20), true, 0x184F, PackCell(5, 20)},
        OddStartCase{"RowsByteZeroAndParked", {0x03, 0}, PackCell(7, 25), true, 0x184F, PackCell(0, 24)}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Text-mode and font switch ---------------------------------------------------------------

struct FontSelectorCase {
    const char* name;
    uint8_t selector;
    uint16_t fontCallAx;  // 0: no font load
    uint8_t userFontLoaded;
    uint8_t userFontBit7;
    uint8_t characterHeight;
};

class FontSelector : public ConsoleTest, public ::testing::WithParamInterface<FontSelectorCase> {};

TEST_P(FontSelector, LoadsExactlyTheFontItNames) {
    const FontSelectorCase& c = GetParam();
    // A user font with bit 7 was loaded before: each switch starts the two flags afresh.
    Console.UserFontLoaded = 1;
    Console.UserFontBit7 = 1;
    // The selector is the high byte of the argument and the BIOS mode the low byte.
    SetTextMode(MakeWord(c.selector, 0x03));

    // The mode set (AH = 0, AL = 3) comes first, because it brings the mode's own font and would
    // undo a font loaded before it.
    std::vector<uint16_t> expected = {0x0003};
    if (c.fontCallAx != 0) expected.push_back(c.fontCallAx);
    std::vector<uint16_t> calls = VideoCallsAx();
    // One call more than expected is allowed for the closing cursor read, which is checked and
    // removed before the lists are compared. Stopping on a wrong count also keeps back() off an
    // empty list.
    ASSERT_EQ(calls.size(), expected.size() + 1);
    EXPECT_EQ(calls.back() & 0xFF00, 0x0300);  // the cursor read of ReadVideoState
    calls.pop_back();
    EXPECT_EQ(calls, expected);
    for (const Registers& regs : Pc().InterruptCalls(0x10)) {
        if ((regs.ax & 0xFF00) == 0x1100) {
            EXPECT_EQ(LowByte(regs.bx), 0) << "font block 0";
        }
    }

    EXPECT_EQ(Console.UserFontLoaded, c.userFontLoaded);
    EXPECT_EQ(Console.UserFontBit7, c.userFontBit7);
    EXPECT_EQ(Pc().CharacterHeight(), c.characterHeight);
    // CurrentMode records the height that resulted, not the selector asked for. With both flags
    // set, 14 + 0x40 + 0x80 is 0xCE, so the word is 0xCE03.
    const uint8_t flags = static_cast<uint8_t>(c.userFontLoaded * 0x40 + c.userFontBit7 * 0x80);
    EXPECT_EQ(Console.CurrentMode, MakeWord(static_cast<uint8_t>(c.characterHeight + flags), 3));
    // The division drops the remainder: 400 / 14 gives 28 full rows.
    EXPECT_EQ(CellRow(Console.ScreenMax) + 1, 400 / c.characterHeight);
}

// Bit 6 decides before the low bits do: 0x48 loads the 14-line user font, not the ROM 8x8 one. Bit
// 7 has an effect only together with bit 6, so 0x80 loads nothing and leaves its flag at 0. A
// height without a ROM font, such as 0x0C, keeps the mode's own font.
INSTANTIATE_TEST_SUITE_P(
    Selectors, FontSelector,
    ::testing::Values(FontSelectorCase{"ModesOwnFont", 0x00, 0, 0, 0, 16},
                      FontSelectorCase{"Rom8x8", 0x08, 0x1112, 0, 0, 8},
                      FontSelectorCase{"Rom8x14", 0x0E, 0x1111, 0, 0, 14},
                      FontSelectorCase{"Rom8x16", 0x10, 0x1114, 0, 0, 16},
                      FontSelectorCase{"OtherHeightKeepsModesFont", 0x0C, 0, 0, 0, 16},
                      FontSelectorCase{"Bit7AloneLoadsNothing", 0x80, 0, 0, 0, 16},
                      FontSelectorCase{"Bit6With8IsTheUserFont", 0x48, 0x1110, 1, 0, 14},
                      FontSelectorCase{"Bit6And7UserFont", 0xC0, 0x1110, 1, 1, 14}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsoleTest, UserFontLoadHandsOverTheFontAndCountsWithoutCharacter255) {
    SetTextMode(0xC003);
    const std::vector<Registers> calls = Pc().InterruptCalls(0x10);
    // Call 0 is the mode set and call 1 the font load, so at least two must be there before
    // indexing.
    ASSERT_GE(calls.size(), 2u);
    const Registers& load = calls[1];
    EXPECT_EQ(load.ax, 0x1110);
    EXPECT_EQ(load.bx, 0x0E00);  // 14 bytes a character, block 0
    // CX is the number of characters and DX the first one: 255 characters from 0 end at 254.
    EXPECT_EQ(load.cx, 0x00FF);
    EXPECT_EQ(load.dx, 0x0000);
    EXPECT_EQ(load.es, Console.UserFontData.segment);
    EXPECT_EQ(load.bp, Console.UserFontData.offset);
    EXPECT_EQ(Console.CurrentMode, 0xCE03);
}

TEST_F(ConsoleTest, TextModeSwitchMakesTheWindowTheWholeNewScreen) {
    // A window smaller than the screen and away from its corner makes the reset visible.
    SetWindow(5, 5, 20, 10);
    SetTextMode(0x0001);  // 40 columns
    EXPECT_EQ(Console.WindowTopLeft, 0);
    EXPECT_EQ(Console.ScreenMax, PackCell(39, 24));
    EXPECT_EQ(Console.WindowBottomRight, Console.ScreenMax);
    // With the window's corner back at 0, the console's cursor and the BIOS's must be the same
    // place.
    EXPECT_EQ(ConsoleCursorOnScreen(), Pc().CursorPosition(0));
    EXPECT_EQ(Console.DirectWrites, 1);
}

// --- Shut-down -------------------------------------------------------------------------------

enum class Ending { Normal, RangeError, CtrlBreak, RunTimeError };

struct ShutdownCase {
    const char* name;
    VideoSetup start;
    void (*change)();  // what the program does before it ends
    Ending ending;
    uint8_t exitCode;
    size_t modeSets;
    uint16_t fontLoadAx;  // 0: none
    int shapeSets;        // -1: whatever the BIOS mode set made necessary
    uint16_t finalCursor; // the console's cursor on the screen after shut-down
};

// Points at the running test's parameter. It must be set before RunProgram starts RunShutdownCase,
// which reads it without a null check.
const ShutdownCase* gShutdownCase = nullptr;

// The cases have no break: they rely on Halt and RunError not returning.
void EndAs(Ending ending) {
    switch (ending) {
        case Ending::Normal: Halt(kExitNormal);
        case Ending::RangeError: Halt(kExitRangeError);
        case Ending::CtrlBreak:
            // The key press alone does not end the process; the check that follows it does.
            Pc().PressCtrlBreak();
            CheckCtrlBreak();  // DOS takes it in the call
            ADD_FAILURE() << "Ctrl-Break did not end the process";
            Halt(kExitNormal);
        case Ending::RunTimeError: RunError(kDivisionByZero, 0x1234);
    }
    Halt(kExitNormal);
}

void RunShutdownCase() {
    StartProcessAndConsole();
    gShutdownCase->change();
    // The start-up and the change make video calls of their own. Clearing here leaves the calls of
    // shut-down to be counted.
    Pc().ClearLog();
    EndAs(gShutdownCase->ending);
}

void ChangeNothing() {}
void SwitchTo80x25() { SetTextMode(0x1003); }
void SwitchToMono() { SetTextMode(0x0007); }
// The mode number stays 3 and the font alone changes, which must still count as a change at
// shut-down.
void SwitchFontOnly() { SetTextMode(0x0E03); }
void Hide() { HideCursor(); }
// The shape is back at its start value before the end, so shut-down has no shape to set.
void HideAndRestore() {
    HideCursor();
    RestoreCursor();
}
// Direct writes leave the BIOS cursor behind while it is hidden. Shut-down must bring it to the
// console's own position, column 6 after six characters.
void HideAndWrite() {
    HideCursor();
    WriteText("hidden");
}
// Leaves a changed colour, a sounding speaker and a cursor away from the corner, so that shut-down
// has all three to deal with.
void ColourToneAndText() {
    SetForeground(0x1E);
    SetBackground(0x04);
    StartTone(440);
    // Three characters, a new line and two more put the cursor at column 2, row 1, the finalCursor
    // of the cases using this.
    Write(StandardOutput(), "abc\r\nde");
}

class Shutdown : public ::testing::TestWithParam<ShutdownCase> {};

TEST_P(Shutdown, PutsTheConsoleBackAndCallsOnlyWhatChanged) {
    const ShutdownCase& c = GetParam();
    Pc().PowerOn();
    Pc().SetModeForTest(c.start.mode);
    if (c.start.fontHeight != 0) Pc().LoadRomFontForTest(c.start.fontHeight);
    // Taken from the machine before the program runs, so the comparison is with the state actually
    // found, not with table values.
    const uint8_t mode = Pc().VideoMode();
    const uint8_t rows = Pc().Rows();
    const uint8_t height = Pc().CharacterHeight();
    const uint16_t shape = Pc().CursorShape();

    gShutdownCase = &c;
    EXPECT_EQ(emu::RunProgram(RunShutdownCase, ""), c.exitCode);

    EXPECT_EQ(Console.CurrentAttr, 0x07);
    EXPECT_EQ(Pc().VideoMode(), mode);
    EXPECT_EQ(Pc().Rows(), rows);
    EXPECT_EQ(Pc().CharacterHeight(), height);
    EXPECT_EQ(Pc().CursorShape(), shape);
    EXPECT_EQ(ConsoleCursorOnScreen(), c.finalCursor);
    // Text written through DOS moves the BIOS cursor on from where the console left it, so the two
    // are compared only when there was none.
    if (Pc().DosOutput().empty()) {
        EXPECT_EQ(Pc().CursorPosition(0), c.finalCursor);
    } else {
        // A run-time error's message is written after the console is put back, at its cursor.
        const std::string message = Pc().DosOutput().substr(0, Pc().DosOutput().find('\r'));
        // The message is compared up to its first carriage return, starting at the console's final
        // column. This shows that the cursor was in place before the message was written.
        EXPECT_EQ(Pc().RowText(CellRow(c.finalCursor)).substr(CellColumn(c.finalCursor), message.size()),
                  message);
    }
    EXPECT_FALSE(Pc().SpeakerSounding());

    EXPECT_EQ(Pc().CountVideoCalls(0x00), c.modeSets);
    if (c.fontLoadAx != 0) {
        EXPECT_EQ(Pc().CountVideoCallsAx(c.fontLoadAx), 1u);
    }
    // The check above counts one exact font call; this one counts all calls with AH = 11h, so a
    // second load of another font would show.
    EXPECT_EQ(Pc().CountVideoCalls(0x11), c.fontLoadAx != 0 ? 1u : 0u);
    if (c.shapeSets >= 0) {
        EXPECT_EQ(Pc().CountVideoCalls(0x01), static_cast<size_t>(c.shapeSets));
    }
    // The cursor position is set even when nothing else changed.
    EXPECT_GE(Pc().CountVideoCalls(0x02), 1u);

    // Silencing the speaker is the last thing the console does, and it happens once.
    const std::vector<emu::Event>& log = Pc().Log();
    size_t lastVideoCall = 0;
    // The log's size stands for no access found yet. It lets the loop keep the first access to
    // port 0x61, while the video index is overwritten and ends at the last call.
    size_t firstSpeakerAccess = log.size();
    size_t controlWords = 0;
    for (size_t i = 0; i < log.size(); ++i) {
        const emu::Event& e = log[i];
        if (e.kind == emu::EventKind::Interrupt && e.vector == 0x10) lastVideoCall = i;
        const bool portAccess =
            e.kind == emu::EventKind::PortRead || e.kind == emu::EventKind::PortWrite;
        if (portAccess && e.port == 0x61 && firstSpeakerAccess == log.size()) firstSpeakerAccess = i;
        if (e.kind == emu::EventKind::PortWrite && e.port == 0x43) ++controlWords;
    }
    EXPECT_LT(lastVideoCall, firstSpeakerAccess);
    // Port 0x43 takes the timer's control word. One write is expected even in the cases that never
    // started a tone.
    EXPECT_EQ(controlWords, 1u);
}

// A difference in either half of the mode word costs one mode set and one font load. From 0x0803
// to 0x1003 and back, the load is 0x1112 for the 8-line font; a start with 16 lines gives 0x1114.
// Shape calls are left open there, since the mode set itself can change the shape. Without a mode
// change, a shape call is expected only if the cursor is still hidden.
INSTANTIATE_TEST_SUITE_P(
    Endings, Shutdown,
    ::testing::Values(
        ShutdownCase{"UnchangedNormalEnd", kMode3Font16, ChangeNothing, Ending::Normal, 0, 0, 0, 0,
                     0},
        ShutdownCase{"UnchangedRangeError", kMode3Font16, ChangeNothing, Ending::RangeError, 1, 0,
                     0, 0, 0},
        ShutdownCase{"ColourToneAndTextCtrlBreak", kMode3Font16, ColourToneAndText,
                     Ending::CtrlBreak, 255, 0, 0, 0, PackCell(2, 1)},
        ShutdownCase{"ColourToneAndTextRunTimeError", kMode3Font16, ColourToneAndText,
                     Ending::RunTimeError, 200, 0, 0, 0, PackCell(2, 1)},
        ShutdownCase{"Font8x8BackFrom80x25", {0x03, 8}, SwitchTo80x25, Ending::Normal, 0, 1,
                     0x1112, -1, 0},
        ShutdownCase{"FontChangeAloneSetsTheMode", kMode3Font16, SwitchFontOnly, Ending::Normal,
                     0, 1, 0x1114, -1, 0},
        ShutdownCase{"ColourModeBackFromMono", kMode3Font16, SwitchToMono, Ending::CtrlBreak, 255,
                     1, 0x1114, -1, 0},
        ShutdownCase{"HiddenCursorShownAgain", kMode3Font16, Hide, Ending::Normal, 0, 0, 0, 1, 0},
        ShutdownCase{"RestoredCursorNotSetAgain", kMode3Font16, HideAndRestore, Ending::Normal, 0,
                     0, 0, 0, 0},
        ShutdownCase{"HiddenDirectWritesCursorFollowsText", kMode3Font16, HideAndWrite,
                     Ending::RangeError, 1, 0, 0, 1, PackCell(6, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShutdownMode, Font8x8StartGives50RowsBack) {
    Pc().PowerOn();
    // No mode is set here: the font goes onto the mode the PC powers on with, which the start
    // value 0x0803 shows to be mode 3.
    Pc().LoadRomFontForTest(8);
    gShutdownCase = nullptr;
    EXPECT_EQ(emu::RunProgram(
                  [] {
                      StartProcessAndConsole();
                      EXPECT_EQ(Console.StartMode, 0x0803);
                      SetTextMode(0x1003);
                      // Proves that the switch took effect, so the 50 rows seen after the end were
                      // really brought back.
                      EXPECT_EQ(Pc().Rows(), 25);
                      Halt(kExitNormal);
                  },
                  ""),
              0);
    EXPECT_EQ(Pc().Rows(), 50);
    EXPECT_EQ(Console.CurrentMode, 0x0803);
}

// A mode set brings the mode's own cursor shape, so a start shape other than that one is set
// again after the start mode is back, not before.
TEST(ShutdownMode, StartCursorShapeIsSetAfterTheStartModeIsBack) {
    Pc().PowerOn();
    // Written straight into the BIOS data before start-up, which takes it as the start shape. It
    // differs from the shape a mode set brings.
    Pc().SetWordAt(kBiosDataSegment, 0x60, 0x0E0F);
    gShutdownCase = nullptr;
    EXPECT_EQ(emu::RunProgram(
                  [] {
                      StartProcessAndConsole();
                      // Another mode makes a mode set necessary at shut-down; without it the order
                      // could not be observed.
                      SetTextMode(0x0007);
                      // Without this, the search below could find calls made before shut-down.
                      Pc().ClearLog();
                      Halt(kExitNormal);
                  },
                  ""),
              0);
    EXPECT_EQ(Pc().VideoMode(), 0x03);
    EXPECT_EQ(Pc().CursorShape(), 0x0E0F);
    EXPECT_EQ(Console.CursorShape, 0x0E0F);
    const std::vector<uint16_t> calls = VideoCallsAx();
    const auto modeSet = std::find(calls.begin(), calls.end(), 0x0003);
    const auto shapeSet = std::find(calls.begin(), calls.end(), 0x0100);
    // Both calls must exist before their positions are compared, because the end iterator would
    // make the order meaningless.
    ASSERT_NE(modeSet, calls.end());
    ASSERT_NE(shapeSet, calls.end());
    EXPECT_LT(modeSet, shapeSet);
    EXPECT_EQ(Pc().CountVideoCalls(0x01), 1u);
}

// The chain goes on with the steps installed before start-up, once the console is put back.
struct EarlierStepView {
    // What the earlier step saw while it ran. It has to be recorded at that moment, since the
    // state after the process has ended does not show the order of the steps.
    int runs;
    ExitStep before;
    uint8_t attr;
    bool speakerSounding;
    bool outputOnConsole;
    uint16_t outputMode;
    uint16_t inputMode;
};
EarlierStepView gEarlier;

void EarlierExitStep() {
    // Puts the previous head back first, so the chain goes on with the step before this one and
    // does not come here again.
    SetExitChainHead(gEarlier.before);
    ++gEarlier.runs;
    gEarlier.attr = Console.CurrentAttr;
    gEarlier.speakerSounding = Pc().SpeakerSounding();
    gEarlier.outputOnConsole = StandardOutput().InOutFunc == ConsoleInOut;
    gEarlier.outputMode = StandardOutput().Mode;
    gEarlier.inputMode = StandardInput().Mode;
    // The output is back on the standard handle by now, so this line must appear in the DOS
    // output.
    WriteLine(StandardOutput(), "after the console");
}

TEST(ShutdownChain, RunsTheConsoleStepOnceBeforeEarlierStepsOnTheStandardHandles) {
    Pc().PowerOn();
    // The record is global and counts runs, so it starts from zero here.
    gEarlier = {};
    EXPECT_EQ(emu::RunProgram(
                  [] {
                      // The two start-ups are called separately to install a step between them.
                      // ConsoleStartup then puts its own step in front and keeps this one in
                      // SavedExitStep.
                      const ModuleState states[] = {{&Console, sizeof Console}};
                      ProcessStartup(states, 1);
                      gEarlier.before = ExitChainHead();
                      SetExitChainHead(EarlierExitStep);
                      ConsoleStartup();
                      EXPECT_EQ(Console.SavedExitStep, EarlierExitStep);
                      SetForeground(0x0C);
                      StartTone(1000);
                      Write(StandardOutput(), "on screen");
                      Halt(kExitNormal);
                  },
                  ""),
              0);
    EXPECT_EQ(gEarlier.runs, 1);
    EXPECT_EQ(gEarlier.attr, 0x07);
    EXPECT_FALSE(gEarlier.speakerSounding);
    EXPECT_FALSE(gEarlier.outputOnConsole);
    EXPECT_EQ(gEarlier.outputMode, kStreamOutput);
    EXPECT_EQ(gEarlier.inputMode, kStreamInput);
    // The earlier text must be missing here: it was written while the output was on the console,
    // and is looked for on the screen below.
    EXPECT_EQ(Pc().DosOutput(), "after the console\r\n");
    EXPECT_EQ(Pc().RowText(0).substr(0, 9), "on screen");
}

}  // namespace
