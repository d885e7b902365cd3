// SPDX-License-Identifier: MIT
// The emulated PC's cursor shape as a terminal can show it: hidden, or an underline, half or
// full block, through DECTCEM and the terminal's own cursor sizes (cursor_dialect.h).
#pragma once

#include <stdint.h>

#include <string>

#include "host/terminal/cursor_dialect.h"

enum class CursorLook : uint8_t { Hidden, Underline, HalfBlock, FullBlock };

// The look of a BIOS cursor shape (start scan line high, end scan line low) in a font of
// characterHeight scan lines: hidden when bit 5 of the start is set or the start lies below the
// end (a VGA then shows no cursor); otherwise by the share of the cell it covers: up to a
// quarter an underline, up to three quarters a half block, more a full block.
CursorLook LookOfCursorShape(uint16_t shape, uint8_t characterHeight);

// The sequence that makes a terminal speaking the dialect show the look.
std::string CursorLookSequence(CursorLook look, const CursorDialect& dialect);

// The look of the terminal's cursor as the program sets it: the terminal's own until the
// program's cursor shape (or the font it is measured in) first differs from the start, then
// the program's look, each change the terminal can show sent. A program's first shape, whatever it is (an underline
// too, the look of the power-on shape), reaches the terminal.
class CursorLookFollower {
public:
    CursorLookFollower(uint16_t startShape, uint8_t startHeight, const CursorDialect& dialect)
        : startShape_(startShape), startHeight_(startHeight), dialect_(dialect) {}

    // The sequence that brings the terminal's cursor to the shape; empty when it shows it.
    std::string Follow(uint16_t shape, uint8_t characterHeight);
    // At the end: the sequence that gives the terminal its own cursor back, if it was changed.
    std::string PutBack() const;

private:
    uint16_t startShape_;
    uint8_t startHeight_;
    CursorDialect dialect_;
    std::string sent_;  // the sequence sent last; none: the terminal shows its own cursor
};
