// SPDX-License-Identifier: MIT
// The emulated PC's cursor shape as a terminal can show it: hidden, or an underline, half or
// full block, through DECTCEM and DECSCUSR on xterm-like terminals and through the Linux
// console's own "ESC [ ? n c".
#pragma once

#include <stdint.h>

#include <string>

enum class CursorLook : uint8_t { Hidden, Underline, HalfBlock, FullBlock };

// The look of a BIOS cursor shape (start scan line high, end scan line low) in a font of
// characterHeight scan lines: hidden when bit 5 of the start is set or the start lies below the
// end (a VGA then shows no cursor); otherwise by the share of the cell it covers: up to a
// quarter an underline, up to three quarters a half block, more a full block.
CursorLook LookOfCursorShape(uint16_t shape, uint8_t characterHeight);

// The sequence that makes the terminal show the look. xterm's DECSCUSR has no half block: it
// shows a full block.
std::string CursorLookSequence(CursorLook look, bool linuxConsole);

// The sequence that gives the terminal its own cursor back, shown.
std::string DefaultCursorSequence(bool linuxConsole);

// The look of the terminal's cursor as the program sets it: the terminal's own until the
// program's cursor shape (or the font it is measured in) first differs from the start, then
// the program's look, each change the terminal can show sent. A program's first shape, whatever it is (an underline
// too, the look of the power-on shape), reaches the terminal.
class CursorLookFollower {
public:
    CursorLookFollower(uint16_t startShape, uint8_t startHeight, bool linuxConsole)
        : startShape_(startShape), startHeight_(startHeight), linuxConsole_(linuxConsole) {}

    // The sequence that brings the terminal's cursor to the shape; empty when it shows it.
    std::string Follow(uint16_t shape, uint8_t characterHeight);
    // At the end: the sequence that gives the terminal its own cursor back, if it was changed.
    std::string PutBack() const;

private:
    uint16_t startShape_;
    uint8_t startHeight_;
    bool linuxConsole_;
    std::string sent_;  // the sequence sent last; none: the terminal shows its own cursor
};
