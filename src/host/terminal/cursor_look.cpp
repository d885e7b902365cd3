// SPDX-License-Identifier: MIT
#include "host/terminal/cursor_look.h"

CursorLook LookOfCursorShape(uint16_t shape, uint8_t characterHeight) {
    const unsigned start = shape >> 8;
    const unsigned end = shape & 0x1F;
    if ((start & 0x20) != 0) return CursorLook::Hidden;
    const unsigned height = characterHeight != 0 ? characterHeight : 16;
    // The end line may name the line below the cell (the BIOS's h), which shows nothing more.
    const unsigned lastLine = end < height ? end : height - 1;
    if (start > lastLine) return CursorLook::Hidden;  // below the end, or below the cell
    const unsigned lines = lastLine - start + 1;
    if (4 * lines <= height) return CursorLook::Underline;
    if (4 * lines <= 3 * height) return CursorLook::HalfBlock;
    return CursorLook::FullBlock;
}

std::string CursorLookSequence(CursorLook look, bool linuxConsole) {
    constexpr const char* kShow = "\x1B[?25h";
    switch (look) {
    case CursorLook::Hidden: return "\x1B[?25l";
    case CursorLook::Underline: return std::string(kShow) + (linuxConsole ? "\x1B[?2c" : "\x1B[4 q");
    case CursorLook::HalfBlock: return std::string(kShow) + (linuxConsole ? "\x1B[?4c" : "\x1B[2 q");
    case CursorLook::FullBlock: return std::string(kShow) + (linuxConsole ? "\x1B[?6c" : "\x1B[2 q");
    }
    return kShow;
}

std::string DefaultCursorSequence(bool linuxConsole) {
    return linuxConsole ? "\x1B[?0c\x1B[?25h" : "\x1B[0 q\x1B[?25h";
}

std::string CursorLookFollower::Follow(uint16_t shape, uint8_t characterHeight) {
    if (sent_.empty() && shape == startShape_ && characterHeight == startHeight_) return "";
    const std::string sequence =
        CursorLookSequence(LookOfCursorShape(shape, characterHeight), linuxConsole_);
    if (sequence == sent_) return "";
    sent_ = sequence;
    return sequence;
}

std::string CursorLookFollower::PutBack() const {
    return sent_.empty() ? "" : DefaultCursorSequence(linuxConsole_);
}
