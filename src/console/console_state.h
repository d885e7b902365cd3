// SPDX-License-Identifier: MIT
// The console's variables, start-up and shut-down, the text-mode switch and the hardware cursor.
#pragma once

#include <stdint.h>

#include "platform/platform.h"
#include "runtime/process.h"

// Packed cell coordinates: column in the low byte, row in the high byte, from 0 at the screen's
// top-left cell.
constexpr uint16_t PackCell(uint8_t column, uint8_t row) { return MakeWord(row, column); }
constexpr uint8_t CellColumn(uint16_t packed) { return LowByte(packed); }
constexpr uint8_t CellRow(uint16_t packed) { return HighByte(packed); }

constexpr uint16_t kHiddenCursorShape = 0x2000;

struct ConsoleVariables {
    uint16_t CurrentMode;        // mode word: BIOS mode low, font selector / height high
    uint16_t StartMode;
    uint16_t ScreenMax;          // packed: columns - 1, rows - 1
    uint16_t WindowTopLeft;      // packed, screen-absolute
    uint16_t WindowBottomRight;  // packed, screen-absolute, inclusive
    uint8_t CursorColumn;        // relative to the window's left edge
    uint8_t CursorRow;           // relative to the window's top edge
    uint16_t CursorShape;        // start line high, end line low; 2000h hidden
    uint16_t StartCursorShape;
    uint8_t CurrentAttr;
    uint8_t StartAttr;
    uint8_t VideoPage;
    FarAddress VideoMemory;      // first cell of the active page
    uint8_t DirectWrites;
    uint8_t ScrollAtBottom;
    uint8_t TabWidth;
    uint8_t UserFontHeight;
    FarAddress UserFontData;
    uint8_t UserFontLoaded;
    uint8_t UserFontBit7;
    ExitStep SavedExitStep;
};

extern ConsoleVariables Console;

void ConsoleStartup();
void InitConsoleState();
void ReadVideoState();
void SetTextMode(uint16_t modeWord);
void LoadModeFont(uint16_t modeWord);
void ConsoleExitStep();
void RestoreConsole();
void ReadHardwareCursor();
void PlaceHardwareCursor();
