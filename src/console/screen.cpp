// SPDX-License-Identifier: MIT
// The screen's size from the console's state; the blink setting through the video BIOS (1003h).
#include "console/screen.h"

#include "console/console_state.h"
#include "platform/platform.h"

uint8_t ScreenWidth() { return static_cast<uint8_t>(CellColumn(Console.ScreenMax) + 1); }

uint8_t ScreenHeight() { return static_cast<uint8_t>(CellRow(Console.ScreenMax) + 1); }

void SelectBlinking(bool blinking) {
    Registers regs = {};
    regs.ax = 0x1003;
    regs.bx = blinking ? 1 : 0;  // BH 0, BL 1 for blinking, 0 for bright backgrounds
    CallVideoBios(regs);
}
