// SPDX-License-Identifier: MIT
// Cursor, window and character output.
#pragma once

#include <stdint.h>

void SyncCursor();
void SyncCursorForBios();
void PutChar(uint8_t ch);
void AdvanceCursor();
void SetWindow(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom);  // 1-based, screen
void MoveCursor(uint8_t column, uint8_t row);                             // 1-based, window
uint8_t GetCursorColumn();
uint8_t GetCursorRow();
void CarriageReturn();
void LineFeed();
void Backspace();
void TabForward();
// One cell, character and attribute, through the BIOS at the hardware cursor; the cursor stays.
void WriteCellAtHardwareCursor(uint8_t ch, uint8_t attribute);
