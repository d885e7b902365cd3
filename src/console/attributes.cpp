// SPDX-License-Identifier: MIT
// Text attributes: the operations on CurrentAttr. Nothing already on the screen changes.
#include "console/attributes.h"

#include "console/console_state.h"

void SetForeground(uint8_t colour) {
    Console.CurrentAttr = static_cast<uint8_t>((Console.CurrentAttr & 0xF0) | (colour & 0x0F));
}

void SetBackground(uint8_t colour) {
    Console.CurrentAttr =
        static_cast<uint8_t>((Console.CurrentAttr & 0x0F) | ((colour & 0x0F) << 4));
}

void ClearIntensity() { Console.CurrentAttr = static_cast<uint8_t>(Console.CurrentAttr & 0xF7); }

void SetIntensity() { Console.CurrentAttr = static_cast<uint8_t>(Console.CurrentAttr | 0x08); }

void RestoreStartAttr() { Console.CurrentAttr = Console.StartAttr; }
