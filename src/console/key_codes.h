// SPDX-License-Identifier: MIT
// Names for the keys of a PC keyboard, as ReadEnhancedKey gives them: a key with a character
// gives its code (Enter 0Dh), a key without one its scan code times 256 (F1 3B00h). The cursor
// and editing keys give the same whether typed on the separate block or on the numeric keypad.
#pragma once

#include <stdint.h>

namespace Key {

constexpr uint16_t Backspace = 0x0008;
constexpr uint16_t Tab = 0x0009;
constexpr uint16_t Enter = 0x000D;
constexpr uint16_t Escape = 0x001B;
constexpr uint16_t Space = 0x0020;
// On DOS Ctrl-C is a key like any other (Ctrl-Break is the break); on Linux the terminal's
// Ctrl-C stands for Ctrl-Break, and no program reads it.
constexpr uint16_t CtrlC = 0x0003;
constexpr uint16_t ShiftTab = 0x0F00;

constexpr uint16_t Up = 0x4800;
constexpr uint16_t Down = 0x5000;
constexpr uint16_t Left = 0x4B00;
constexpr uint16_t Right = 0x4D00;
constexpr uint16_t Home = 0x4700;
constexpr uint16_t End = 0x4F00;
constexpr uint16_t PgUp = 0x4900;
constexpr uint16_t PgDn = 0x5100;
constexpr uint16_t Insert = 0x5200;
constexpr uint16_t Delete = 0x5300;

constexpr uint16_t CtrlLeft = 0x7300;
constexpr uint16_t CtrlRight = 0x7400;
constexpr uint16_t CtrlHome = 0x7700;
constexpr uint16_t CtrlEnd = 0x7500;
constexpr uint16_t CtrlPgUp = 0x8400;
constexpr uint16_t CtrlPgDn = 0x7600;

constexpr uint16_t F1 = 0x3B00;
constexpr uint16_t F2 = 0x3C00;
constexpr uint16_t F3 = 0x3D00;
constexpr uint16_t F4 = 0x3E00;
constexpr uint16_t F5 = 0x3F00;
constexpr uint16_t F6 = 0x4000;
constexpr uint16_t F7 = 0x4100;
constexpr uint16_t F8 = 0x4200;
constexpr uint16_t F9 = 0x4300;
constexpr uint16_t F10 = 0x4400;
constexpr uint16_t F11 = 0x8500;
constexpr uint16_t F12 = 0x8600;

// The scan codes of the letter keys A-Z.
inline constexpr uint8_t kLetterScanCodes[26] = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// A letter typed with Alt (Key::Alt('X') is 2D00h), either case; 0 for anything but a letter.
constexpr uint16_t Alt(char letter) {
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'Z') return 0;
    return static_cast<uint16_t>(kLetterScanCodes[letter - 'A'] << 8);
}

}  // namespace Key
