// SPDX-License-Identifier: MIT
// Timed waits in BIOS timer ticks, speaker tones through PIT channel 2, and keyboard input
// through the keyboard BIOS.
#include "console/delay_tone_keyboard.h"

#include "platform/platform.h"

namespace {

constexpr uint16_t kBiosTickCount = 0x6C;
constexpr uint16_t kMillisecondsPerTick = 55;
constexpr uint16_t kRoundUpRemainder = 23;

constexpr uint32_t kPitClockHz = 1193180;
constexpr int16_t kHighestUndividedFrequency = 18;
constexpr uint8_t kChannel2SquareWave = 0xB6;  // channel 2, low then high byte, mode 3, binary
constexpr uint16_t kPitControlPort = 0x43;
constexpr uint16_t kPitChannel2Port = 0x42;
constexpr uint16_t kSystemControlPort = 0x61;
constexpr uint8_t kTimer2Gate = 0x01;
constexpr uint8_t kSpeakerData = 0x02;

constexpr uint8_t kEnhancedKeyMark = 0xE0;

uint16_t TickCountLow() { return PeekWord(kBiosDataSegment, kBiosTickCount); }

void LoadChannel2(uint16_t count) {
    WritePort(kPitControlPort, kChannel2SquareWave);
    WritePort(kPitChannel2Port, LowByte(count));
    WritePort(kPitChannel2Port, HighByte(count));
}

// Keyboard BIOS function ah; the registers it returns.
Registers CallKeyboard(uint8_t function) {
    Registers regs{};
    regs.ax = MakeWord(function, 0);
    CallKeyboardBios(regs);
    return regs;
}

bool KeystrokeReported(uint8_t checkFunction) {
    return (CallKeyboard(checkFunction).flags & kZeroFlag) == 0;
}

}  // namespace

void WaitMilliseconds(uint16_t milliseconds) {
    uint16_t ticks = milliseconds / kMillisecondsPerTick;
    if (milliseconds % kMillisecondsPerTick >= kRoundUpRemainder) ++ticks;
    // Each tick ends at the next change of the count, so the first may end almost at once.
    for (uint16_t i = 0; i < ticks; ++i) {
        const uint16_t start = TickCountLow();
        while (TickCountLow() == start) {
        }
    }
}

void StartTone(int16_t frequency) {
    uint16_t count = 0;  // the PIT counts 0 as 65536: the lowest pitch
    if (frequency > kHighestUndividedFrequency) {
        count = static_cast<uint16_t>(kPitClockHz / static_cast<uint32_t>(frequency));
    }
    LoadChannel2(count);
    WritePort(kSystemControlPort,
              static_cast<uint8_t>(ReadPort(kSystemControlPort) | kTimer2Gate | kSpeakerData));
}

void StopTone() {
    WritePort(kSystemControlPort,
              static_cast<uint8_t>(ReadPort(kSystemControlPort) & ~kSpeakerData));
    LoadChannel2(0);
}

bool KeyWaiting() { return KeystrokeReported(0x01); }

uint8_t ReadKeyChar() { return LowByte(CallKeyboard(0x00).ax); }

bool EnhancedKeyWaiting() { return KeystrokeReported(0x11); }

uint16_t ReadEnhancedKey() {
    const uint16_t key = CallKeyboard(0x10).ax;
    const uint8_t character = LowByte(key);
    // E0h marks the keys of the separate cursor and editing block: they give the codes of their
    // counterparts on the numeric keypad.
    if (character == 0 || character == kEnhancedKeyMark) return MakeWord(HighByte(key), 0);
    return character;
}
