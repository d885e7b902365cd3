// SPDX-License-Identifier: MIT
// The tick count in virtual time and the speaker through PIT channel 2 and port 61h.
#include <vector>

#include "emu_fixture.h"

namespace {

using TimerAndSpeaker = PoweredOnPc;

// The count moves after the eighth read has taken its value, so reads 1 to 8 see 0, reads 9 to 16
// see 1 and read 17 sees 2.
TEST_F(TimerAndSpeaker, EveryEighthReadOfTheTickCountSeesTheNextTick) {
    std::vector<uint16_t> seen;
    for (int i = 0; i < 17; ++i) seen.push_back(PeekWord(0x40, 0x6C));
    const std::vector<uint16_t> expected = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(pc.Ticks(), 2u);
}

TEST_F(TimerAndSpeaker, OnlyReadsOfTheCountsLowWordOrByteAdvanceTheClock) {
    for (int i = 0; i < 8; ++i) PeekByte(0x40, 0x6C);
    EXPECT_EQ(pc.Ticks(), 1u);
    // Counted as polls, these 120 reads would be worth 15 ticks. The last of the three is the
    // host's own look at memory, which does not drive the clock either.
    for (int i = 0; i < 40; ++i) {
        PeekWord(0x40, 0x6E);
        PeekByte(0x40, 0x6D);
        pc.WordAt(0x40, 0x6C);
    }
    EXPECT_EQ(pc.Ticks(), 1u);
    EXPECT_EQ(pc.WordAt(0x40, 0x6C), 1);
}

TEST_F(TimerAndSpeaker, TheCountCarriesIntoItsHighWord) {
    pc.SetWordAt(0x40, 0x6C, 0xFFFF);
    for (int i = 0; i < 8; ++i) PeekWord(0x40, 0x6C);
    EXPECT_EQ(pc.Ticks(), 0x10000u);
    EXPECT_EQ(PeekWord(0x40, 0x6E), 1);
}

TEST_F(TimerAndSpeaker, RealTimeGoesOnFromTheCountAndAPollSleepsUntilTheCountMoves) {
    pc.SetWordAt(0x40, 0x6C, 500);
    pc.UseRealTime(true);
    const uint16_t first = PeekWord(0x40, 0x6C);
    // The same count seen a second time in a row waits for the next tick.
    const uint16_t second = PeekWord(0x40, 0x6C);
    // A tick may already have passed since the switch to real time, so the first value has no
    // exact expectation.
    EXPECT_GE(first, 500);
    EXPECT_GT(second, first);
}

TEST_F(TimerAndSpeaker, ChannelTwoLoadsLowThenHighByteAndTheSpeakerSoundsWithBothGateBits) {
    EXPECT_EQ(ReadPort(0x61), 0x30);
    WritePort(0x43, 0xB6);
    // 2711 is 0A97h, so 97h goes first and 0Ah second, the order that control word B6h asks for.
    WritePort(0x42, LowByte(2711));
    WritePort(0x42, HighByte(2711));
    EXPECT_EQ(pc.PitChannel2Control(), 0xB6);
    EXPECT_EQ(pc.PitChannel2Count(), 2711);
    EXPECT_FALSE(pc.SpeakerSounding());
    EXPECT_EQ(pc.ToneFrequencyMilliHz(), 0u);

    // Reading first keeps the other bits of the port: 30h becomes 33h. The tone is then 1193180000
    // / 2711 = 440125 mHz, about 440 Hz.
    WritePort(0x61, ReadPort(0x61) | 0x03);
    EXPECT_TRUE(pc.SpeakerSounding());
    EXPECT_EQ(pc.SystemControlPort(), 0x33);
    EXPECT_EQ(pc.ToneFrequencyMilliHz(), 1193180000u / 2711);

    // One of the two bits is not enough: with bit 1 cleared the port holds 31h and the speaker is
    // silent.
    WritePort(0x61, ReadPort(0x61) & ~0x02);
    EXPECT_FALSE(pc.SpeakerSounding());
    EXPECT_EQ(pc.SystemControlPort(), 0x31);
}

TEST_F(TimerAndSpeaker, CountZeroIsTheLowestToneAndPort61KeepsItsStatusBits) {
    WritePort(0x43, 0xB6);
    WritePort(0x42, 0);
    WritePort(0x42, 0);
    // The upper bits of C3h are not taken over; the port keeps 30h there and gives 33h.
    WritePort(0x61, 0xC3);
    EXPECT_EQ(pc.SystemControlPort(), 0x33);
    // A count of 0 stands for 65536, which gives 18206 mHz.
    EXPECT_EQ(pc.ToneFrequencyMilliHz(), 1193180000u / 65536);
}

TEST_F(TimerAndSpeaker, ControlWordsForOtherChannelsLeaveChannelTwoAlone) {
    WritePort(0x43, 0xB6);
    WritePort(0x42, 0x34);
    WritePort(0x43, 0x36);  // channel 0
    // Had the control word for channel 0 restarted the byte order, this 12h would be taken as a
    // low byte and the count would not be 1234h.
    WritePort(0x42, 0x12);  // still the high byte of channel 2's count
    EXPECT_EQ(pc.PitChannel2Control(), 0xB6);
    EXPECT_EQ(pc.PitChannel2Count(), 0x1234);
}

}  // namespace
