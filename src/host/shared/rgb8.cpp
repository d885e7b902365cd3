// SPDX-License-Identifier: MIT
// The DAC's 6-bit colour scale to 8 bits and back.
#include "host/shared/rgb8.h"

Rgb8 EightBitColour(emu::Rgb dacColour) {
    auto widen = [](uint8_t v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); };
    return {widen(dacColour.red), widen(dacColour.green), widen(dacColour.blue)};
}

emu::Rgb SixBitColour(Rgb8 colour) {
    return {static_cast<uint8_t>(colour.red >> 2), static_cast<uint8_t>(colour.green >> 2),
            static_cast<uint8_t>(colour.blue >> 2)};
}
