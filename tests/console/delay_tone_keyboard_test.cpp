// SPDX-License-Identifier: MIT
// Timed waits in timer ticks, speaker tones through PIT channel 2, and keyboard input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/delay_tone_keyboard.h"
#include "platform/emu/machine.h"
#include "platform/platform.h"
#include "support/case_names.h"

namespace {

using emu::Pc;

// The emulated machine is reached through Pc() and shared, so it is powered on before each test to
// keep ticks, ports and keys of one test out of the next.
class PoweredOn : public ::testing::Test {
protected:
    void SetUp() override { Pc().PowerOn(); }
};

struct WaitCase {
    uint16_t milliseconds;
    uint32_t tickEdges;
};

class WaitMillisecondsTicks : public PoweredOn, public ::testing::WithParamInterface<WaitCase> {};

// The wait is measured by the machine's own tick counter, so the test depends on neither real time
// nor the speed of the host.
TEST_P(WaitMillisecondsTicks, WaitsForWholeTickChanges) {
    const WaitCase& c = GetParam();
    const uint32_t before = Pc().Ticks();
    WaitMilliseconds(c.milliseconds);
    EXPECT_EQ(Pc().Ticks() - before, c.tickEdges);
}

// The values fit (milliseconds + 32) / 55 rounded down: 22 gives 54 / 55 = 0, 23 gives 55 / 55 =
// 1, 77 gives 109 / 55 = 1 and 78 gives 110 / 55 = 2. The largest argument, 65535, gives 65567 /
// 55 = 1192, so the sum must not be cut to 16 bits.
INSTANTIATE_TEST_SUITE_P(Durations, WaitMillisecondsTicks,
                         ::testing::Values(WaitCase{0, 0}, WaitCase{1, 0}, WaitCase{22, 0},
                                           WaitCase{23, 1}, WaitCase{54, 1}, WaitCase{55, 1},
                                           WaitCase{77, 1}, WaitCase{78, 2}, WaitCase{110, 2},
                                           WaitCase{65535, 1192}),
    [](const testing::TestParamInfo<WaitCase>& info) {
                             return std::to_string(info.param.milliseconds) + "Milliseconds";
                         });

// The first tick takes the low word from FFFFh to 0. A wait that looked for a larger word would
// miss that change; counting changes still ends after two ticks, as 110 milliseconds require.
TEST_F(PoweredOn, WaitEndsAtTheNextTickChangeWhereverTheCountStands) {
    Pc().SetWordAt(kBiosDataSegment, 0x6C, 0xFFFF);  // the low word wraps during the wait
    const uint32_t before = Pc().Ticks();
    WaitMilliseconds(110);
    EXPECT_EQ(Pc().Ticks() - before, 2u);
}

// The frequency is signed, so negative values are legal input; the count is the 16-bit divisor
// loaded into the PIT.
struct ToneCase {
    int16_t frequency;
    uint16_t count;
};

class StartToneCount : public PoweredOn, public ::testing::WithParamInterface<ToneCase> {};

// The count is the PIT clock of about 1193180 Hz divided by the frequency, rounded down: 440 gives
// 2711 and 19 gives 62798. At 18 the quotient, 66287, no longer fits 16 bits, so 18 and everything
// below it, negatives included, load 0, which the PIT takes as 65536.
TEST_P(StartToneCount, DividesThePitClockAboveEighteenHertz) {
    const ToneCase& c = GetParam();
    WritePort(0x61, 0x0C);  // bit 2 set, bits 0 and 1 clear
    // The expected value is built from what the port holds after the write, so StartTone must set
    // bits 0 and 1 and keep the others.
    const uint8_t before = Pc().SystemControlPort();
    const uint8_t sounding = static_cast<uint8_t>(before | 0x03);
    Pc().ClearLog();
    StartTone(c.frequency);
    EXPECT_EQ(Pc().PitChannel2Count(), c.count);
    // B6h selects channel 2, low byte then high byte, square wave, binary counting.
    EXPECT_EQ(Pc().PitChannel2Control(), 0xB6);
    EXPECT_EQ(Pc().SystemControlPort(), sounding);
    EXPECT_TRUE(Pc().SpeakerSounding());

    // Control word, low byte, high byte, then the speaker gate.
    std::vector<std::pair<uint16_t, uint16_t>> writes;
    // Port reads are left out, because only the order of the writes matters here.
    for (const emu::Event& e : Pc().Log()) {
        if (e.kind == emu::EventKind::PortWrite) writes.emplace_back(e.port, e.value);
    }
    // The control word must come first, since it tells the PIT to expect a low and then a high
    // byte. For 440 Hz, 2711 is 0A97h, sent as 97h and then 0Ah. The speaker is switched on last,
    // when the new count is already loaded.
    const std::vector<std::pair<uint16_t, uint16_t>> expected = {
        {0x43, 0xB6}, {0x42, LowByte(c.count)}, {0x42, HighByte(c.count)}, {0x61, sounding}};
    EXPECT_EQ(writes, expected);
}

INSTANTIATE_TEST_SUITE_P(Frequencies, StartToneCount,
                         ::testing::Values(ToneCase{18, 0}, ToneCase{0, 0}, ToneCase{-1, 0},
                                           ToneCase{-32768, 0}, ToneCase{19, 62798},
                                           ToneCase{440, 2711}, ToneCase{1000, 1193},
                                           ToneCase{32767, 36}),
    [](const testing::TestParamInfo<ToneCase>& info) {
                             // Two of the frequencies are negative, and a minus sign is not
                             // allowed in a GoogleTest name.
                             return NumberName(info.param.frequency) + "Hertz";
                         });

// Bit 1 of port 61h connects the speaker and bit 0 is the gate of channel 2. StopTone clears only
// bit 1, so the low four bits go from 0Fh to 0Dh.
TEST_F(PoweredOn, StopToneDisconnectsTheSpeakerAndLeavesTheGateOn) {
    WritePort(0x61, 0x0C);
    StartTone(440);
    const uint8_t stopped = static_cast<uint8_t>(Pc().SystemControlPort() & ~0x02);
    Pc().ClearLog();
    StopTone();
    EXPECT_EQ(Pc().SystemControlPort(), stopped);
    EXPECT_EQ(stopped & 0x0D, 0x0D);
    EXPECT_FALSE(Pc().SpeakerSounding());
    EXPECT_EQ(Pc().PitChannel2Count(), 0);
    EXPECT_EQ(Pc().ToneFrequencyMilliHz(), 0u);

    const std::vector<emu::Event>& log = Pc().Log();
    // The assertion ends the test on a wrong length, so the indexing below cannot run past the end
    // of the log.
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[0].kind, emu::EventKind::PortRead);
    EXPECT_EQ(log[0].port, 0x61);
    // The speaker is disconnected before the channel is reloaded with 0; in the other order the
    // lowest tone could be heard for a moment. Entry 0 of the log is the read of port 61h, hence
    // the offset of one in the loop.
    const uint16_t writes[][2] = {{0x61, stopped}, {0x43, 0xB6}, {0x42, 0x00}, {0x42, 0x00}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(log[i + 1].kind, emu::EventKind::PortWrite);
        EXPECT_EQ(log[i + 1].port, writes[i][0]);
        EXPECT_EQ(log[i + 1].value, writes[i][1]);
    }
}

struct KeyCase {
    const char* name;
    uint16_t key;   // scan code high, character low, as the BIOS keeps it
    uint16_t code;  // what the console returns
};

std::string KeyCaseName(const ::testing::TestParamInfo<KeyCase>& info) {
    return info.param.name;
}

class ReadKeyCharCodes : public PoweredOn, public ::testing::WithParamInterface<KeyCase> {};

// The scan code is dropped, so F1 and the keypad arrow both come back as 0 and cannot be told
// apart. The keystroke has left the buffer by then, and a second call will not bring the scan
// code. Function 00h of interrupt 16h is called once per key.
TEST_P(ReadKeyCharCodes, GiveTheCharacterCodeOnly) {
    const KeyCase& c = GetParam();
    Pc().PushKey(c.key);
    EXPECT_EQ(ReadKeyChar(), c.code);
    EXPECT_EQ(Pc().KeysWaiting(), 0u);
    ASSERT_EQ(Pc().InterruptCalls(0x16).size(), 1u);
    EXPECT_EQ(HighByte(Pc().InterruptCalls(0x16)[0].ax), 0x00);
}

INSTANTIATE_TEST_SUITE_P(Keys, ReadKeyCharCodes,
                         ::testing::Values(KeyCase{"LetterA", 0x1E61, 0x61},
                                           KeyCase{"Digit1", 0x0231, 0x31},
                                           KeyCase{"Enter", 0x1C0D, 13},
                                           KeyCase{"Escape", 0x011B, 27},
                                           KeyCase{"F1", 0x3B00, 0},
                                           KeyCase{"KeypadUp", 0x4800, 0}),
                         KeyCaseName);

class ReadEnhancedKeyCodes : public PoweredOn, public ::testing::WithParamInterface<KeyCase> {};

// A low byte other than 0 and E0h is returned alone: 1E61h gives 0061h. With 0 or E0h there, the
// scan code stays in the high byte and the low byte becomes 0, so 48E0h and 4800h both give 4800h.
// The word 00E0h has no scan code either and comes out as 0.
TEST_P(ReadEnhancedKeyCodes, PutTheScanCodeHighForKeysWithoutACharacter) {
    const KeyCase& c = GetParam();
    Pc().PushKey(c.key);
    EXPECT_EQ(ReadEnhancedKey(), c.code);
    EXPECT_EQ(Pc().KeysWaiting(), 0u);
    ASSERT_EQ(Pc().InterruptCalls(0x16).size(), 1u);
    EXPECT_EQ(HighByte(Pc().InterruptCalls(0x16)[0].ax), 0x10);
}

INSTANTIATE_TEST_SUITE_P(Keys, ReadEnhancedKeyCodes,
                         ::testing::Values(KeyCase{"LetterA", 0x1E61, 0x0061},
                                           KeyCase{"Enter", 0x1C0D, 0x000D},
                                           KeyCase{"F1", 0x3B00, 0x3B00},
                                           KeyCase{"KeypadUp", 0x4800, 0x4800},
                                           KeyCase{"CursorBlockUp", 0x48E0, 0x4800},
                                           KeyCase{"CharacterE0", 0x00E0, 0x0000}),
                         KeyCaseName);

// The last field is the interrupt 16h function the check must use, as found in AH.
struct WaitingCheck {
    const char* name;
    bool (*check)();
    uint8_t function;
};

class KeyChecks : public PoweredOn, public ::testing::WithParamInterface<WaitingCheck> {};

// Asking twice and then counting one waiting key shows that a check only looks at the buffer. The
// key is still there for ReadEnhancedKey, after which the check turns false again.
TEST_P(KeyChecks, LeaveTheKeystrokeWaiting) {
    const WaitingCheck& c = GetParam();
    EXPECT_FALSE(c.check());
    Pc().PushKey(0x1E61);
    EXPECT_TRUE(c.check());
    EXPECT_TRUE(c.check());
    EXPECT_EQ(Pc().KeysWaiting(), 1u);
    EXPECT_EQ(ReadEnhancedKey(), 0x0061);
    EXPECT_FALSE(c.check());
    for (const Registers& regs : Pc().InterruptCalls(0x16)) {
        // Function 10h comes from the ReadEnhancedKey call in this test, so it is skipped; the
        // other calls belong to the check.
        if (HighByte(regs.ax) != 0x10) {
            EXPECT_EQ(HighByte(regs.ax), c.function);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Functions, KeyChecks,
                         ::testing::Values(WaitingCheck{"Standard", KeyWaiting, 0x01},
                                           WaitingCheck{"Enhanced", EnhancedKeyWaiting, 0x11}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
