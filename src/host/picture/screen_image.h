// SPDX-License-Identifier: MIT
// The emulated screen as the VGA draws it in a text mode, dot by dot: each cell nine dots wide
// (the ninth column repeats the eighth for the line-drawing characters C0h-DFh and is background
// for the rest) and as high as the character height, the glyphs from character generator
// block 0 (so a loaded font shows), the colours through the palette registers and the DAC.
// Blinking cells are drawn in their visible phase; the cursor is not drawn.
#pragma once

#include <stdint.h>

#include <optional>
#include <vector>

#include "host/picture/shown_colour.h"
#include "platform/emu/machine.h"

struct ScreenImage {
    unsigned width = 0;
    unsigned height = 0;
    std::vector<Rgb8> pixels;  // width * height, rows top first

    Rgb8 PixelAt(unsigned x, unsigned y) const { return pixels[y * width + x]; }
};

// The active page of a text mode (00h-03h, 07h); in a 40-column mode each dot is drawn twice
// side by side, as the VGA doubles them on the monitor, so that the picture keeps the screen's
// shape. Nothing in a graphics mode, whose dots the emulated PC does not keep.
std::optional<ScreenImage> DrawTextScreen(const emu::Machine& machine);
