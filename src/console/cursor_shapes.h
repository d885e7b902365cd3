// SPDX-License-Identifier: MIT
// Cursor shapes.
#pragma once

#include <stdint.h>

// Sets the cursor shape through the BIOS, from a raw word or a preset.
void SetCursorShape(uint16_t shape);
void HideCursor();
void RestoreCursor();
void UnderlineCursor();
void HalfBlockCursor();
void FullBlockCursor();
void BlockCursor();
