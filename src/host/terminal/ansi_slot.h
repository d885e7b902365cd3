// SPDX-License-Identifier: MIT
// The terminal's 16 indexed colour slots as the VGA's 16 text colours, and a text attribute in
// them.
#pragma once

#include <stdint.h>

#include <string>

#include "host/terminal/sgr.h"

// The terminal's slot for a VGA text colour and back (the same exchange both ways). The VGA
// counts blue=1, green=2, cyan=3, red=4; a terminal red=1, green=2, yellow=3, blue=4: bits 0 and
// 2 trade places, so 1/4, 3/6, 9/12 and 11/14 swap and the rest stay.
uint8_t AnsiSlotOfTextColour(uint8_t textColour);

// The rendition that gives a text attribute's colours under a blink setting.
using Rendition = TerminalRendition (*)(uint8_t attribute, bool blinkEnabled);
// SGR 30-37 or 90-97: the foreground in one of the terminal's 16 slots.
int ForegroundSgr(uint8_t ansiSlot);

// A text attribute in the terminal's indexed colours: foreground 30-37 or 90-97, background
// 40-47 (or 100-107 for a bright background when attribute bit 7 does not blink), blinking when
// it blinks. The VGA's colour order is turned into the terminal's.
TerminalRendition IndexedColours(uint8_t attribute, bool blinkEnabled);
// The whole SGR sequence for it, from the default rendition on.
std::string IndexedRendition(uint8_t attribute, bool blinkEnabled);
