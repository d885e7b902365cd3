// SPDX-License-Identifier: MIT
// The console's variables, start-up and shut-down, the text-mode switch and the hardware cursor.
#include "console/console_state.h"

#include "console/console_device.h"
#include "console/cursor_shapes.h"
#include "console/delay_tone_keyboard.h"
#include "runtime/text_stream.h"

ConsoleVariables Console;

namespace {

// BIOS data area fields of the video state.
constexpr uint16_t kBiosVideoMode = 0x49;
constexpr uint16_t kBiosColumns = 0x4A;
constexpr uint16_t kBiosPageOffset = 0x4E;
constexpr uint16_t kBiosActivePage = 0x62;
constexpr uint16_t kBiosRowsMinusOne = 0x84;
constexpr uint16_t kBiosCharacterHeight = 0x85;

// CGA and MDA BIOSes leave the rows byte at 0; their text screens have 25 rows.
constexpr uint8_t kLastRowWithoutRowsByte = 24;

constexpr uint8_t kMonochromeMode = 7;
constexpr uint8_t kLastColourTextMode = 3;

// Font selector bits of a mode word's high byte.
constexpr uint8_t kUserFontSelector = 0x40;
constexpr uint8_t kUserFontBit7Selector = 0x80;

constexpr uint8_t kStartAttr = 0x07;

// A program that hides the cursor by parking it below the last row (or past the last column)
// leaves it there; output drawn from there would land outside the page and scroll the user's
// screen away. Such a cursor starts on the screen instead: past the last row on the last row's
// first column, past the last column on the first column of its row.
void BringCursorOntoScreen() {
    const uint8_t lastRow = CellRow(Console.ScreenMax);
    if (Console.CursorRow > lastRow) {
        Console.CursorRow = lastRow;
        Console.CursorColumn = 0;
    }
    if (Console.CursorColumn > CellColumn(Console.ScreenMax)) Console.CursorColumn = 0;
}

void LoadRomFont(uint16_t function) {
    Registers regs{};
    regs.ax = function;
    regs.bx = 0x0000;  // font block 0
    CallVideoBios(regs);
}

}  // namespace

void ConsoleStartup() {
    InitConsoleState();
    Console.SavedExitStep = ExitChainHead();
    SetExitChainHead(ConsoleExitStep);
    BindConsoleDevice(StandardOutput());
    OpenForWriting(StandardOutput());
}

void InitConsoleState() {
    Console.ScrollAtBottom = 1;
    Console.UserFontBit7 = 0;
    Console.UserFontLoaded = 0;
    Console.TabWidth = 8;
    Console.UserFontHeight = 14;

    // The ROM 8x14 font is the user font until the program names another.
    Registers regs{};
    regs.ax = 0x1130;
    regs.bx = 0x0200;
    CallVideoBios(regs);
    Console.UserFontData = FarAddress{regs.bp, regs.es};

    ReadVideoState();
    Console.StartMode = Console.CurrentMode;
    Console.StartCursorShape = Console.CursorShape;

    // The start attribute is always light grey on black, whatever the screen shows.
    Console.CurrentAttr = kStartAttr;
    Console.StartAttr = Console.CurrentAttr;
}

void ReadVideoState() {
    Console.WindowTopLeft = PackCell(0, 0);

    const uint8_t mode = PeekByte(kBiosDataSegment, kBiosVideoMode);
    uint8_t fontSelector = PeekByte(kBiosDataSegment, kBiosCharacterHeight);
    if (Console.UserFontBit7 == 1) fontSelector = static_cast<uint8_t>(fontSelector + 0x80);
    if (Console.UserFontLoaded == 1) fontSelector = static_cast<uint8_t>(fontSelector + 0x40);
    Console.CurrentMode = MakeWord(fontSelector, mode);

    const uint8_t lastColumn =
        LowByte(static_cast<uint16_t>(PeekWord(kBiosDataSegment, kBiosColumns) - 1));
    uint8_t lastRow = PeekByte(kBiosDataSegment, kBiosRowsMinusOne);
    if (lastRow == 0) lastRow = kLastRowWithoutRowsByte;
    Console.ScreenMax = PackCell(lastColumn, lastRow);
    Console.WindowBottomRight = Console.ScreenMax;

    Console.VideoPage = PeekByte(kBiosDataSegment, kBiosActivePage);
    // The window begins at the screen's top-left cell, so the BIOS's screen position is also
    // the window position.
    ReadHardwareCursor();
    BringCursorOntoScreen();

    Console.VideoMemory.offset = PeekWord(kBiosDataSegment, kBiosPageOffset);
    Console.VideoMemory.segment = mode == kMonochromeMode ? kMonoTextSegment : kColourTextSegment;
    Console.DirectWrites = mode <= kLastColourTextMode ? 1 : 0;
}

void SetTextMode(uint16_t modeWord) {
    Registers regs{};
    regs.ax = LowByte(modeWord);  // AH = 00h: set video mode
    CallVideoBios(regs);
    LoadModeFont(modeWord);
    ReadVideoState();
}

void LoadModeFont(uint16_t modeWord) {
    const uint8_t selector = HighByte(modeWord);
    Console.UserFontBit7 = 0;
    Console.UserFontLoaded = 0;

    // Only the exact heights select ROM fonts; 48h, say, is a user-font selector.
    switch (selector) {
        case 0: return;
        case 8: LoadRomFont(0x1112); return;
        case 14: LoadRomFont(0x1111); return;
        case 16: LoadRomFont(0x1114); return;
        default: break;
    }
    if ((selector & kUserFontSelector) == 0) return;

    Console.UserFontLoaded = 1;
    if ((selector & kUserFontBit7Selector) != 0) Console.UserFontBit7 = 1;
    Registers regs{};
    regs.ax = 0x1110;
    regs.bx = MakeWord(Console.UserFontHeight, 0x00);  // BH bytes per character, BL block 0
    regs.cx = 0x00FF;                                   // characters 0 to 254
    regs.dx = 0x0000;                                   // from character code 0
    regs.es = Console.UserFontData.segment;
    regs.bp = Console.UserFontData.offset;
    CallVideoBios(regs);
}

void ConsoleExitStep() {
    SetExitChainHead(Console.SavedExitStep);
    // The device's buffer is empty here: it is flushed at the end of every output statement.
    AssignStream(StandardOutput(), "");
    AssignStream(StandardInput(), "");
    OpenForWriting(StandardOutput());
    OpenForReading(StandardInput());
    RestoreConsole();
}

void RestoreConsole() {
    Console.CurrentAttr = Console.StartAttr;
    // Whole mode words: a font change alone also brings the start mode back.
    if (Console.StartMode != Console.CurrentMode) SetTextMode(Console.StartMode);
    if (Console.StartCursorShape != Console.CursorShape) SetCursorShape(Console.StartCursorShape);
    Console.DirectWrites = 0;
    PlaceHardwareCursor();
    StopTone();
}

void ReadHardwareCursor() {
    Registers regs{};
    regs.ax = 0x0300;
    regs.bx = MakeWord(Console.VideoPage, 0);
    CallVideoBios(regs);
    Console.CursorShape = regs.cx;
    Console.CursorColumn = LowByte(regs.dx);
    Console.CursorRow = HighByte(regs.dx);
}

void PlaceHardwareCursor() {
    Registers regs{};
    regs.ax = 0x0200;
    regs.bx = MakeWord(Console.VideoPage, 0);
    regs.dx = MakeWord(static_cast<uint8_t>(CellRow(Console.WindowTopLeft) + Console.CursorRow),
                       static_cast<uint8_t>(CellColumn(Console.WindowTopLeft) + Console.CursorColumn));
    CallVideoBios(regs);
}
