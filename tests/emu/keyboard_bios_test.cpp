// SPDX-License-Identifier: MIT
// The keyboard BIOS: checks leave the key, reads take it, the standard functions hide the
// enhanced keyboard's E0h mark.
#include <chrono>
#include <stdexcept>
#include <vector>

#include "emu_fixture.h"

namespace {

using KeyboardBios = PoweredOnPc;

Registers Keyboard(uint16_t ax) {
    Registers regs{ax, 0, 0, 0, 0, 0, 0};
    CallKeyboardBios(regs);
    return regs;
}

struct KeyCase {
    const char* name;
    uint16_t pushed;
    uint16_t standard;  // what 00h and 01h return
    uint16_t enhanced;  // what 10h and 11h return
};

class KeyTranslation : public PoweredOnPc, public testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTranslation, CheckAndReadReturnTheKeyInTheirForm) {
    const KeyCase& c = GetParam();
    for (const auto& [check, read, expected] :
         {std::tuple{0x0100, 0x0000, c.standard}, std::tuple{0x1100, 0x1000, c.enhanced}}) {
        pc.PushKey(c.pushed);
        const Registers checked = Keyboard(static_cast<uint16_t>(check));
        EXPECT_FALSE(checked.flags & kZeroFlag);
        EXPECT_EQ(checked.ax, expected);
        EXPECT_EQ(pc.KeysWaiting(), 1u);
        EXPECT_EQ(Keyboard(static_cast<uint16_t>(read)).ax, expected);
        EXPECT_EQ(pc.KeysWaiting(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTranslation,
    testing::Values(KeyCase{"Letter", 0x1E61, 0x1E61, 0x1E61},
                    KeyCase{"Enter", 0x1C0D, 0x1C0D, 0x1C0D},
                    KeyCase{"F1", 0x3B00, 0x3B00, 0x3B00},
                    KeyCase{"KeypadUp", 0x4800, 0x4800, 0x4800},
                    KeyCase{"CursorBlockUp", 0x48E0, 0x4800, 0x48E0},
                    KeyCase{"CharacterE0", 0x00E0, 0x00E0, 0x00E0}),
    [](const testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

TEST_F(KeyboardBios, KeysComeInTheOrderPushedAndChecksSetZeroWhenNoneWaits) {
    const Registers none = Keyboard(0x0100);
    EXPECT_TRUE(none.flags & kZeroFlag);
    EXPECT_TRUE(Keyboard(0x1100).flags & kZeroFlag);

    pc.PushKey(0x1071);
    pc.PushKey(0x011B);
    EXPECT_EQ(Keyboard(0x0100).ax, 0x1071);
    EXPECT_EQ(Keyboard(0x0100).ax, 0x1071);
    EXPECT_EQ(Keyboard(0x0000).ax, 0x1071);
    EXPECT_EQ(Keyboard(0x1000).ax, 0x011B);
    EXPECT_TRUE(Keyboard(0x0100).flags & kZeroFlag);
}

TEST_F(KeyboardBios, MoreKeysThanTheBufferHoldsComeBackInOrderAsReadsMakeRoom) {
    for (uint16_t i = 0; i < 40; ++i) pc.PushKey(static_cast<uint16_t>(0x1E00 + i));
    EXPECT_EQ(pc.KeysWaiting(), 40u);
    // The BIOS buffer holds 15 of them, from its head at 0040h:001Ah to its tail at 001Ch.
    EXPECT_EQ(pc.WordAt(0x40, 0x1A), 0x1E);
    EXPECT_EQ(pc.WordAt(0x40, 0x1C), 0x1E + 2 * 15);
    for (uint16_t i = 0; i < 40; ++i) {
        ASSERT_EQ(Keyboard(0x1000).ax, 0x1E00 + i) << "key " << i;
        ASSERT_EQ(pc.KeysWaiting(), 39u - i);
    }
    EXPECT_TRUE(Keyboard(0x1100).flags & kZeroFlag);
}

TEST_F(KeyboardBios, KeysAProgramPutIntoTheBiosBufferAreReadLikeTypedOnes) {
    // As a program stuffs the buffer: the words after the tail, then the tail moved on; here
    // across the ring's end, from its last slot (3Ch) to its first.
    pc.SetWordAt(0x40, 0x1A, 0x3C);
    pc.SetWordAt(0x40, 0x1C, 0x3C);
    pc.SetWordAt(0x40, 0x3C, 0x1E61);
    pc.SetWordAt(0x40, 0x1E, 0x011B);
    pc.SetWordAt(0x40, 0x1C, 0x20);
    EXPECT_EQ(pc.KeysWaiting(), 2u);
    pc.PushKey(0x3B00);  // typed after them
    EXPECT_EQ(Keyboard(0x0100).ax, 0x1E61);
    EXPECT_EQ(Keyboard(0x0000).ax, 0x1E61);
    EXPECT_EQ(Keyboard(0x0000).ax, 0x011B);
    EXPECT_EQ(Keyboard(0x0000).ax, 0x3B00);
    EXPECT_EQ(pc.WordAt(0x40, 0x1A), pc.WordAt(0x40, 0x1C));
    EXPECT_TRUE(Keyboard(0x0100).flags & kZeroFlag);
}

TEST_F(KeyboardBios, AReadWithNoKeyWaitingFailsTheTestInsteadOfWaitingForEver) {
    EXPECT_THROW(Keyboard(0x0000), std::logic_error);
    EXPECT_THROW(Keyboard(0x1000), std::logic_error);
}

}  // namespace

namespace {

// A feed that types its keys one at a time when a read waits, and all at once on a check when
// told they have come.
struct ScriptedFeed : emu::KeyboardFeed {
    std::vector<uint16_t> keys;
    bool typedAhead = false;  // the keys have come before the check
    int waits = 0, checks = 0;
    std::vector<Clock::time_point> timedWaits;  // the time limits of checks that waited
    void TypeKeys(emu::Machine& machine, Clock::time_point until) override {
        if (until != kNoWait && until != kUntilAKey) {
            timedWaits.push_back(until);
            return;
        }
        if (until == kUntilAKey) {
            ++waits;
            if (!keys.empty()) {
                machine.PushKey(keys.front());
                keys.erase(keys.begin());
            }
            return;
        }
        ++checks;
        if (!typedAhead) return;
        for (uint16_t key : keys) machine.PushKey(key);
        keys.clear();
    }
    void ProgramEnded() override { ++ends; }
    int ends = 0;
};

class FedKeyboard : public PoweredOnPc {
protected:
    void TearDown() override { pc.SetKeyboardFeed(nullptr); }
    ScriptedFeed feed;
};

TEST_F(FedKeyboard, AReadWaitsOnTheFeedOnlyWhenNoKeyIsInTheBuffer) {
    feed.keys = {0x1E61, 0x3062};
    pc.SetKeyboardFeed(&feed);
    pc.PushKey(0x011B);
    EXPECT_EQ(Keyboard(0x1000).ax, 0x011B);
    EXPECT_EQ(feed.waits, 0);
    EXPECT_EQ(Keyboard(0x1000).ax, 0x1E61);
    EXPECT_EQ(Keyboard(0x0000).ax, 0x3062);
    EXPECT_EQ(feed.waits, 2);
    // A feed that returns from a wait without a key breaks its promise: the test hears of it.
    EXPECT_THROW(Keyboard(0x1000), std::logic_error);
}

TEST_F(FedKeyboard, IsToldWhenTheProgramEndsHoweverItEnds) {
    pc.SetKeyboardFeed(&feed);
    emu::RunProgram([] {}, "");
    EXPECT_EQ(feed.ends, 1);
    emu::RunProgram([] { EndProcess(3); }, "");
    EXPECT_EQ(feed.ends, 2);
}

TEST_F(FedKeyboard, ACheckTakesWhatHasComeWithoutWaiting) {
    feed.keys = {0x1E61};
    pc.SetKeyboardFeed(&feed);
    EXPECT_TRUE(Keyboard(0x1100).flags & kZeroFlag);
    EXPECT_EQ(feed.checks, 1);
    feed.typedAhead = true;
    const Registers checked = Keyboard(0x0100);
    EXPECT_FALSE(checked.flags & kZeroFlag);
    EXPECT_EQ(checked.ax, 0x1E61);
    EXPECT_EQ(feed.waits, 0);
    // With a key in the buffer the feed is not asked again.
    EXPECT_EQ(Keyboard(0x1100).ax, 0x1E61);
    EXPECT_EQ(feed.checks, 2);
    EXPECT_TRUE(feed.timedWaits.empty()) << "virtual time: a check never waits";
}

// A program polling in a loop: the first check in a tick that finds nothing returns at once;
// the next one in the same tick waits on the feed for a key until the next tick, so the loop
// sleeps. (Ten checks in a row cannot all fall in different ticks.)
TEST_F(FedKeyboard, InRealTimeASecondCheckInOneTickThatFindsNothingWaitsForTheNextTick) {
    pc.SetKeyboardFeed(&feed);
    pc.UseRealTime(true);
    for (int check = 0; check < 10 && feed.timedWaits.empty(); ++check) {
        const emu::KeyboardFeed::Clock::time_point before = emu::KeyboardFeed::Clock::now();
        EXPECT_TRUE(Keyboard(check % 2 == 0 ? 0x1100 : 0x0100).flags & kZeroFlag);
        if (feed.timedWaits.empty()) continue;
        EXPECT_EQ(feed.checks, check + 1) << "the feed was asked without waiting first";
        const auto wait = feed.timedWaits.back() - before;
        EXPECT_GT(wait.count(), 0);
        EXPECT_LE(wait, std::chrono::milliseconds(55)) << "no longer than one tick";
        EXPECT_GE(check, 1) << "the first check of a tick returns at once";
    }
    pc.UseRealTime(false);
    EXPECT_EQ(feed.timedWaits.size(), 1u);
}

}  // namespace
