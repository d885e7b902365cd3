// SPDX-License-Identifier: MIT
// "/F n": eight darkened tables paced by the timer tick, the window cleared while the screen is
// black, then the program's colours back on the adapter.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "palette/fade.h"
#include "palette/palette_state.h"
#include "platform/emu/machine.h"
#include "platform/platform.h"
#include "support/program_run.h"
#include "support/screen_text.h"
#include "support/text_convert.h"
#include "support/video_calls.h"
#include "support/case_names.h"

namespace {

// One "set block of DAC registers" call as the program made it: the table it handed over, the
// tick count and whether the screen was blank at that point.
struct DacWrite {
    Registers regs;
    std::vector<uint8_t> table;
    uint32_t ticks;
    bool screenBlank;
};

bool ScreenBlank() {
    for (uint8_t row = 0; row < emu::Pc().Rows(); ++row) {
        if (!TrimmedRow(row).empty()) return false;
    }
    return true;
}

// Watches the program between its platform calls and reads the table of each new 1012h call
// while its buffer is still alive.
struct DacWriteRecorder {
    static inline std::vector<DacWrite> writes;
    static inline size_t seenCalls = 0;
    static inline bool recording = false;

    static void Start() {
        writes.clear();
        seenCalls = 0;
        recording = true;
        emu::Pc().WatchPlatformCalls(OnPlatformCall);
    }
    static void Stop() {
        recording = false;
        emu::Pc().WatchPlatformCalls(nullptr);
    }
    static void OnPlatformCall() {
        if (!recording) return;
        const std::vector<Registers> calls = VideoCallsWithAx(0x1012);
        for (; seenCalls < calls.size(); ++seenCalls) {
            const Registers& regs = calls[seenCalls];
            DacWrite write{regs, {}, emu::Pc().Ticks(), ScreenBlank()};
            for (uint16_t i = 0; i < regs.cx * 3; ++i) {
                write.table.push_back(emu::Pc().ByteAt(regs.es, static_cast<uint16_t>(regs.dx + i)));
            }
            writes.push_back(write);
        }
    }
};

// Reads the palette as the program does at start, then fades with the speed text, recording
// every DAC write.
std::vector<DacWrite> RecordFade(const std::string& speedText) {
    RunWithConsole([&] {
        GetPaletteRegisters(Palette.PaletteRegisters);
        GetDacBlock(0, kExchangedDacEntries, Palette.DacTable);
        DacWriteRecorder::Start();
        FadeToBlack(ToText(speedText));
        PeekByte(kBiosDataSegment, 0x49);  // one more platform call, after the last write
        DacWriteRecorder::Stop();
    });
    return DacWriteRecorder::writes;
}

TEST(Fade, WritesEightDarkenedTablesThenTheCopy) {
    emu::Pc().PowerOn();
    emu::Pc().SetDac(1, {63, 1, 2});
    emu::Pc().SetDac(200, {32, 17, 63});
    emu::Pc().SetDac(255, {5, 6, 7});
    const std::vector<DacWrite> writes = RecordFade("0");
    ASSERT_EQ(writes.size(), 9u);
    const uint8_t expectedRed1[] = {31, 15, 7, 3, 1, 0, 0, 0, 63};
    const uint8_t expectedBlue200[] = {31, 15, 7, 3, 1, 0, 0, 0, 63};
    for (size_t k = 0; k < writes.size(); ++k) {
        const DacWrite& w = writes[k];
        EXPECT_EQ(w.regs.bx, 0);
        EXPECT_EQ(w.regs.cx, 255);
        ASSERT_EQ(w.table.size(), 765u);
        EXPECT_EQ(w.table[3], expectedRed1[k]) << "write " << k;
        EXPECT_EQ(w.table[4], k < 8 ? 0 : 1) << "write " << k;  // a 1 is 0 from the first step
        EXPECT_EQ(w.table[5], k < 8 ? 2 >> (k + 1) : 2) << "write " << k;
        EXPECT_EQ(w.table[3 * 200 + 2], expectedBlue200[k]) << "write " << k;
        EXPECT_EQ(w.table[3 * 200], k < 8 ? 32 >> (k + 1) : 32) << "write " << k;
    }
    for (size_t k = 5; k < 8; ++k) {
        EXPECT_EQ(writes[k].table, std::vector<uint8_t>(765, 0)) << "write " << k;
    }
    // The copy goes back whole; entry 255 is never sent and keeps its colour.
    EXPECT_EQ(writes[8].table, std::vector<uint8_t>(Palette.DacTable, Palette.DacTable + 765));
    EXPECT_EQ(emu::Pc().Dac(1), (emu::Rgb{63, 1, 2}));
    EXPECT_EQ(emu::Pc().Dac(255), (emu::Rgb{5, 6, 7}));
}

TEST(FadeDacBlock, DarkensOnlyTheBlockItIsGivenAndWritesItToTheSameEntries) {
    emu::Pc().PowerOn();
    std::vector<uint8_t> source(3 * kDacEntries, 63);
    const uint8_t block[] = {40, 20, 8, 63, 63, 63, 1, 2, 3};  // entries 10, 11 and 12
    std::copy(std::begin(block), std::end(block), source.begin() + 3 * 10);
    const emu::Rgb before9 = emu::Pc().Dac(9);
    const emu::Rgb before13 = emu::Pc().Dac(13);
    RunWithConsole([&] {
        DacWriteRecorder::Start();
        FadeDacBlock(10, 3, source.data(), 0);
        PeekByte(kBiosDataSegment, 0x49);  // one more platform call, after the last write
        DacWriteRecorder::Stop();
    });
    const std::vector<DacWrite>& writes = DacWriteRecorder::writes;
    ASSERT_EQ(writes.size(), 8u);
    for (size_t k = 0; k < writes.size(); ++k) {
        EXPECT_EQ(writes[k].regs.bx, 10) << "step " << k + 1;
        EXPECT_EQ(writes[k].regs.cx, 3) << "step " << k + 1;
        std::vector<uint8_t> expected;
        for (const uint8_t v : block) expected.push_back(static_cast<uint8_t>(v >> (k + 1)));
        EXPECT_EQ(writes[k].table, expected) << "step " << k + 1;
    }
    for (uint8_t e = 10; e <= 12; ++e) EXPECT_EQ(emu::Pc().Dac(e), (emu::Rgb{0, 0, 0}));
    EXPECT_EQ(emu::Pc().Dac(9), before9);
    EXPECT_EQ(emu::Pc().Dac(13), before13);
}

struct SpeedCase {
    std::string text;
    uint32_t slowDown;
};

class FadeSpeed : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(FadeSpeed, EachStepLastsSlowDownPlusOneTicks) {
    const SpeedCase& c = GetParam();
    emu::Pc().PowerOn();
    const uint32_t start = emu::Pc().Ticks();
    const std::vector<DacWrite> writes = RecordFade(c.text);
    ASSERT_EQ(writes.size(), 9u);
    // The first write follows the first tick edge; every later one s + 1 edges after it.
    EXPECT_EQ(writes[0].ticks, start + 1);
    for (size_t k = 1; k < 8; ++k) {
        EXPECT_EQ(writes[k].ticks - writes[k - 1].ticks, c.slowDown + 1) << "step " << k + 1;
    }
    // The copy goes back after the wait of the last step.
    EXPECT_EQ(writes[8].ticks - writes[0].ticks, 8 * (c.slowDown + 1));
}

INSTANTIATE_TEST_SUITE_P(
    Speeds, FadeSpeed,
    ::testing::Values(SpeedCase{"0", 0}, SpeedCase{"", 0}, SpeedCase{"x", 0},
                      SpeedCase{"-3", 0}, SpeedCase{"/T", 0}, SpeedCase{"1", 1},
                      SpeedCase{"0x3", 3}, SpeedCase{"5", 5}, SpeedCase{"9", 5},
                      SpeedCase{"1000", 5}),
    NameByField<&SpeedCase::text>());

TEST(Fade, ClearsTheWindowWhileTheScreenIsBlack) {
    emu::Pc().PowerOn();
    for (uint8_t column = 0; column < 80; column += 7) {
        emu::Pc().SetCellAt(column, static_cast<uint8_t>(column % 25), {'#', 0x1F});
    }
    const std::vector<DacWrite> writes = RecordFade("0");
    ASSERT_EQ(writes.size(), 9u);
    EXPECT_FALSE(writes[7].screenBlank);  // still there after the last darkened write
    EXPECT_TRUE(writes[8].screenBlank);   // gone before the colours come back
    EXPECT_TRUE(ScreenBlank());
    EXPECT_EQ(emu::Pc().CursorPosition(0), 0);
}

TEST(FadeCommand, RestoresAnEarlierWriteAndPrintsALaterTableIntoTheEmptyWindow) {
    emu::Pc().PowerOn();
    emu::Pc().SetCellAt(5, 20, {'#', 0x07});
    emu::Pc().SetDac(255, {5, 6, 7});
    EXPECT_EQ(RunTextpalOnCurrentMachine("/W 1 63 0 0 /F 0 /T"), 0);
    const std::vector<Registers> writes = VideoCallsWithAx(0x1012);
    ASSERT_EQ(writes.size(), 10u);  // the write switch, eight steps, the restore
    for (const Registers& regs : writes) {
        EXPECT_EQ(regs.bx, 0);
        EXPECT_EQ(regs.cx, 255);
    }
    EXPECT_EQ(emu::Pc().Dac(1), (emu::Rgb{63, 0, 0}));
    EXPECT_EQ(emu::Pc().Dac(2), (emu::Rgb{0, 42, 0}));
    EXPECT_EQ(emu::Pc().Dac(255), (emu::Rgb{5, 6, 7}));
    EXPECT_EQ(TrimmedRow(1),
              " Color: 1     Palette Value: 0x01    RGB Value: 3F,00,00        DEMO TEXT");
    EXPECT_EQ(TrimmedRow(20), "");
}

// Presses Ctrl-Break two ticks into the wait after the fourth darkened table and notes the
// tick count then and at the first platform call after the next DAC write.
struct CtrlBreakInFade {
    static inline uint32_t fourthWriteAt, pressedAt, nextWriteAt;
    static inline bool pressed, nextWriteSeen;

    static void OnPlatformCall() {
        const size_t writes = VideoCallsWithAx(0x1012).size();
        const uint32_t now = emu::Pc().Ticks();
        if (writes < 4) return;
        if (writes == 4 && fourthWriteAt == 0) fourthWriteAt = now;
        if (!pressed && now >= fourthWriteAt + 2) {
            pressed = true;
            pressedAt = now;
            emu::Pc().PressCtrlBreak();
        }
        if (writes == 5 && !nextWriteSeen) {
            nextWriteSeen = true;
            nextWriteAt = now;
        }
    }
};

TEST(FadeCommand, CtrlBreakHalfwayIsTakenWithinATickAndTheColoursComeBack) {
    emu::Pc().PowerOn();
    emu::Pc().SetDac(1, {63, 1, 2});
    emu::Pc().SetDac(255, {5, 6, 7});
    std::vector<emu::Rgb> before;
    for (int e = 0; e < 256; ++e) before.push_back(emu::Pc().Dac(static_cast<uint8_t>(e)));
    CtrlBreakInFade::fourthWriteAt = 0;
    CtrlBreakInFade::pressed = CtrlBreakInFade::nextWriteSeen = false;
    emu::Pc().WatchPlatformCalls(CtrlBreakInFade::OnPlatformCall);
    const uint8_t exitCode = RunTextpalOnCurrentMachine("/F 5");
    emu::Pc().WatchPlatformCalls(nullptr);

    EXPECT_EQ(exitCode, 255);
    ASSERT_TRUE(CtrlBreakInFade::pressed);
    // Four darkened tables, then the colours back: no fifth step.
    const std::vector<Registers> writes = VideoCallsWithAx(0x1012);
    ASSERT_EQ(writes.size(), 5u);
    EXPECT_EQ(writes[4].bx, 0);
    EXPECT_EQ(writes[4].cx, 255);
    ASSERT_TRUE(CtrlBreakInFade::nextWriteSeen);
    EXPECT_LE(CtrlBreakInFade::nextWriteAt - CtrlBreakInFade::pressedAt, 1u);
    for (int e = 0; e < 256; ++e) {
        EXPECT_EQ(emu::Pc().Dac(static_cast<uint8_t>(e)), before[e]) << "DAC entry " << e;
    }
}

}  // namespace
