// SPDX-License-Identifier: MIT
// An 8-bit-a-channel colour, as terminals and pictures take it, and the VGA DAC's 6-bit scale
// to and from it.
#pragma once

#include <stdint.h>

#include "platform/emu/machine.h"

struct Rgb8 {
    uint8_t red, green, blue;
    bool operator==(const Rgb8&) const = default;
};

// A 6-bit DAC colour on the 8-bit scale (v << 2 | v >> 4: 0 -> 0, 63 -> 255), and back (the top
// six bits).
Rgb8 EightBitColour(emu::Rgb dacColour);
emu::Rgb SixBitColour(Rgb8 colour);
