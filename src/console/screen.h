// SPDX-License-Identifier: MIT
// The screen as a whole: its size in the mode in use, and the meaning of attribute bit 7.
#pragma once

#include <stdint.h>

// The screen's columns (80 in mode 3) and rows (25, or 43, 50... after a font change), as the
// console found them at start or SetTextMode made them.
uint8_t ScreenWidth();
uint8_t ScreenHeight();

// Attribute bit 7: true makes it blink the character (the adapter's setting at power-on),
// false gives backgrounds 8-15, the bright ones. The adapter keeps the setting after the
// program ends.
void SelectBlinking(bool blinking);
