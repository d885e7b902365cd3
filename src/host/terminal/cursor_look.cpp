// SPDX-License-Identifier: MIT
#include "host/terminal/cursor_look.h"

CursorLook LookOfCursorShape(uint16_t shape, uint8_t characterHeight) {
    const unsigned start = shape >> 8;
    const unsigned end = shape & 0x1F;
    if ((start & 0x20) != 0) return CursorLook::Hidden;
    // A height of 0 is measured as 16 lines, which also keeps height - 1 from wrapping round.
    const unsigned height = characterHeight != 0 ? characterHeight : 16;
    // The end line may name the line below the cell (the BIOS's h), which shows nothing more.
    const unsigned lastLine = end < height ? end : height - 1;
    if (start > lastLine) return CursorLook::Hidden;  // below the end, or below the cell
    const unsigned lines = lastLine - start + 1;
    // Multiplying avoids the rounding of a division. In 16 lines, 0D0Eh covers 2 (8 <= 16,
    // underline), 040Fh covers 12 (48 <= 48, half block) and 000Fh all 16 (full block).
    if (4 * lines <= height) return CursorLook::Underline;
    if (4 * lines <= 3 * height) return CursorLook::HalfBlock;
    return CursorLook::FullBlock;
}

std::string CursorLookSequence(CursorLook look, const CursorDialect& dialect) {
    const std::string show = "\x1B[?25h";
    switch (look) {
    case CursorLook::Hidden: return "\x1B[?25l";
    case CursorLook::Underline: return show + std::string(dialect.underline);
    case CursorLook::HalfBlock: return show + std::string(dialect.halfBlock);
    case CursorLook::FullBlock: return show + std::string(dialect.fullBlock);
    }
    return show;
}

std::string CursorLookFollower::Follow(uint16_t shape, uint8_t characterHeight) {
    // The start shape is passed over only while nothing has been sent; later a return to it must
    // reach the terminal.
    if (sent_.empty() && shape == startShape_ && characterHeight == startHeight_) return "";
    const std::string sequence =
        CursorLookSequence(LookOfCursorShape(shape, characterHeight), dialect_);
    // Different shapes can share one look, so sequences are compared rather than shapes.
    if (sequence == sent_) return "";
    sent_ = sequence;
    return sequence;
}

std::string CursorLookFollower::PutBack() const {
    // With nothing sent, the terminal's cursor was left alone and needs no restoring.
    return sent_.empty() ? "" : std::string(dialect_.ownCursor);
}
