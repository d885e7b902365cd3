// SPDX-License-Identifier: MIT
// The terminal's 16 indexed colour slots as the VGA's 16 text colours.
#pragma once

#include <stdint.h>

// The terminal's slot for a VGA text colour and back (the same exchange both ways). The VGA
// counts blue=1, green=2, cyan=3, red=4; a terminal red=1, green=2, yellow=3, blue=4: bits 0 and
// 2 trade places, so 1/4, 3/6, 9/12 and 11/14 swap and the rest stay.
uint8_t AnsiSlotOfTextColour(uint8_t textColour);
