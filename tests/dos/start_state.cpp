// SPDX-License-Identifier: MIT
#include "start_state.h"

#include "platform/platform.h"

namespace {

constexpr uint16_t kBiosRowsMinusOne = 0x84;
constexpr uint16_t kKeyboardHead = 0x1A;
constexpr uint16_t kKeyboardTail = 0x1C;
constexpr uint16_t kKeyboardBufferStart = 0x80;
constexpr uint16_t kKeyboardBufferEnd = 0x82;
constexpr uint8_t kLines200 = 0, kLines350 = 1, kLines400 = 2;  // 12h BL = 30h, AL

void Video(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    Registers regs{};
    regs.ax = ax;
    regs.bx = bx;
    regs.cx = cx;
    regs.dx = dx;
    CallVideoBios(regs);
}

bool NameIs(const uint8_t* name, uint8_t count, const char* wanted) {
    uint8_t i = 0;
    for (; i < count; ++i) {
        if (wanted[i] == '\0' || name[i] != static_cast<uint8_t>(wanted[i])) return false;
    }
    return wanted[i] == '\0';
}

// The palette registers and overscan of the colour text modes and of mode 7, as the IBM VGA
// BIOS sets them.
uint8_t colourPalette[17] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38,
                             0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x00};
uint8_t monoPalette[17] = {0x00, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x10,
                           0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x00};

// A text mode of the given scan lines, with a ROM font load after the mode set (AX, or 0 for
// the mode's own font). The scan lines are selected every time, since a selection stays for
// every mode set after it. The mode's palette registers are written once more (1002h): QEMU's
// VGA BIOSes write them out of step when they switch between mode 7 and a colour mode, and the
// runs after the state are to start alike on every machine.
void TextMode(uint8_t lines, uint8_t mode, uint16_t fontLoad) {
    Video(MakeWord(0x12, lines), 0x0030);
    Video(mode);
    if (fontLoad != 0) Video(fontLoad);
    const FarAddress palette = AddressOf(mode == 0x07 ? monoPalette : colourPalette);
    Registers regs{};
    regs.ax = 0x1002;
    regs.es = palette.segment;
    regs.dx = palette.offset;
    CallVideoBios(regs);
}

// The value of a hexadecimal digit, or 16 for another character.
uint8_t HexDigit(uint8_t ch) {
    if (ch >= '0' && ch <= '9') return static_cast<uint8_t>(ch - '0');
    if (ch >= 'A' && ch <= 'F') return static_cast<uint8_t>(ch - 'A' + 10);
    if (ch >= 'a' && ch <= 'f') return static_cast<uint8_t>(ch - 'a' + 10);
    return 16;
}

// Puts one key word after the keyboard buffer's tail; false when the buffer is full.
bool TypeAhead(uint16_t key) {
    const uint16_t tail = PeekWord(kBiosDataSegment, kKeyboardTail);
    uint16_t next = static_cast<uint16_t>(tail + 2);
    if (next >= PeekWord(kBiosDataSegment, kKeyboardBufferEnd)) {
        next = PeekWord(kBiosDataSegment, kKeyboardBufferStart);
    }
    if (next == PeekWord(kBiosDataSegment, kKeyboardHead)) return false;
    PokeWord(kBiosDataSegment, tail, key);
    PokeWord(kBiosDataSegment, kKeyboardTail, next);
    return true;
}

// The key words after "KEYS", four hexadecimal digits each, into the keyboard buffer.
bool TypeAheadKeys(const uint8_t* digits, uint8_t count) {
    if (count % 4 != 0) return false;
    for (uint8_t i = 0; i < count; i += 4) {
        uint16_t key = 0;
        for (uint8_t j = 0; j < 4; ++j) {
            const uint8_t digit = HexDigit(digits[i + j]);
            if (digit == 16) return false;
            key = static_cast<uint16_t>(key << 4 | digit);
        }
        if (!TypeAhead(key)) return false;
    }
    return true;
}

struct StartState {
    const char* name;
    void (*setUp)();
};

constexpr StartState kStates[] = {
    {"PARK", [] { Video(0x0200, 0x0000, 0, 0x1900); }},
    {"ROWS0", [] { PokeByte(kBiosDataSegment, kBiosRowsMinusOne, 0); }},
    {"MODE3", [] { TextMode(kLines400, 0x03, 0); }},
    {"ROWS43", [] { TextMode(kLines350, 0x03, 0x1112); }},
    {"ROWS50", [] { TextMode(kLines400, 0x03, 0x1112); }},
    {"ROWS28", [] { TextMode(kLines400, 0x03, 0x1111); }},
    {"COLS40", [] { TextMode(kLines400, 0x01, 0); }},
    {"LINES200", [] { TextMode(kLines200, 0x03, 0); }},
    {"MONO", [] { TextMode(kLines400, 0x07, 0); }},
    {"PAGE1", [] {
         Video(0x0501);
         Video(0x0200, 0x0100, 0, 0x0300);  // page 1's cursor on row 3
     }},
    {"NOCURSOR", [] { Video(0x0100, 0, 0x2000); }},
    {"BLOCKCUR", [] { Video(0x0100, 0, 0x000F); }},
    {"NOBLINK", [] { Video(0x1003, 0x0000); }},
    // Colour 1 shown through palette register 1 = 3Fh (white), colour 14 through DAC entry
    // 3Eh turned dark blue, and a grey border.
    {"PALETTE", [] {
         Video(0x1000, 0x3F01);
         Video(0x1010, 0x003E, 0x0020, 0x0000);  // red DH, green CH, blue CL
         Video(0x1001, 0x0700);
     }},
};

}  // namespace

bool SetUpStartState(const uint8_t* name, uint8_t count) {
    for (const StartState& state : kStates) {
        if (NameIs(name, count, state.name)) {
            state.setUp();
            return true;
        }
    }
    if (count >= 4 && NameIs(name, 4, "KEYS")) return TypeAheadKeys(name + 4, count - 4);
    return false;
}
