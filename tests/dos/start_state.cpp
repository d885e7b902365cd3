#include "start_state.h"

#include "platform/platform.h"

namespace {

constexpr uint16_t kBiosRowsMinusOne = 0x84;
constexpr uint16_t kKeyboardTail = 0x1C;
constexpr uint16_t kKeyboardHead = 0x1A;
constexpr uint16_t kKeyboardBufferStart = 0x80;
constexpr uint16_t kKeyboardBufferEnd = 0x82;

bool NameIs(const uint8_t* name, uint8_t count, const char* wanted) {
    uint8_t i = 0;
    for (; i < count; ++i) {
        if (wanted[i] == '\0' || name[i] != static_cast<uint8_t>(wanted[i])) return false;
    }
    return wanted[i] == '\0';
}

void ParkCursorBelowScreen() {
    Registers regs{};
    regs.ax = 0x0200;
    regs.bx = 0x0000;  // page 0
    regs.dx = 0x1900;  // row 25, column 0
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

}  // namespace

bool SetUpStartState(const uint8_t* name, uint8_t count) {
    if (NameIs(name, count, "PARK")) {
        ParkCursorBelowScreen();
        return true;
    }
    if (NameIs(name, count, "ROWS0")) {
        PokeByte(kBiosDataSegment, kBiosRowsMinusOne, 0);
        return true;
    }
    if (count >= 4 && NameIs(name, 4, "KEYS")) return TypeAheadKeys(name + 4, count - 4);
    return false;
}
