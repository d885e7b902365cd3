// SPDX-License-Identifier: MIT
// The observer the host sets on the machine: which platform calls report a palette change, a
// screen change, and a clear of the whole screen.
#include <array>
#include <functional>
#include <string>

#include "emu_fixture.h"

namespace {

// Counts the machine's callbacks. A clear is also a screen change, so cleared never exceeds
// screen.
struct Reports : emu::MachineObserver {
    int palette = 0;
    int screen = 0;
    int cleared = 0;
    int waits = 0;
    void PaletteChanged() override { ++palette; }
    void Waiting() override { ++waits; }
    void ScreenChanged(bool wholeScreenCleared) override {
        ++screen;
        if (wholeScreenCleared) ++cleared;
    }
};

class Observer : public PoweredOnPc {
protected:
    void SetUp() override {
        // The base class's set-up runs before the observer is set, so nothing it does is counted
        // and a test starts with zero reports.
        PoweredOnPc::SetUp();
        pc.SetObserver(&reports);
    }
    // The machine holds a bare pointer to a member of this fixture, so it has to let go of it
    // before the fixture is destroyed.
    void TearDown() override { pc.SetObserver(nullptr); }
    Reports reports;
};

// Not const, because the DAC block read stores an entry into it. It lives at namespace scope so
// that the lambdas below can use it without a capture.
std::array<uint8_t, 3> red = {63, 0, 0};
const uint8_t kText[] = {'h', 'i'};

TEST_F(Observer, ReportsEachCallThatCanChangeWhatTheScreenShows) {
    struct Case {
        const char* call;
        std::function<void()> make;
        int palette, screen, cleared;
    };
    // The cases share one machine with no power-on between them, so a case starts in the state the
    // ones before it left. A clear is a blanking of the full window 0000h to 184Fh, by 0 lines or
    // by all 25 (19h); a window that starts in row 1 counts as a plain screen change.
    const Case cases[] = {
        {"DAC block write", [] { Video(0x1012, 1, 1, 0, AddressOf(red.data()).segment); }, 1, 0, 0},
        {"DAC block read", [] { Video(0x1017, 1, 1, 0, AddressOf(red.data()).segment); }, 1, 0, 0},
        {"blink off", [] { Video(0x1003, 0x0000); }, 1, 0, 0},
        {"DAC data port", [] { WritePort(0x3C9, 63); }, 1, 0, 0},
        {"attribute controller port", [] { WritePort(0x3C0, 0x20); }, 1, 0, 0},
        {"timer port", [] { WritePort(0x43, 0xB6); }, 0, 0, 0},
        {"mode set", [] { Video(0x0003); }, 1, 1, 1},
        {"mode set keeping the screen", [] { Video(0x0083); }, 1, 1, 0},
        {"teletype", [] { Video(0x0E41); }, 0, 1, 0},
        {"whole screen scrolled by 0", [] { Video(0x0600, 0x0700, 0, 0x184F); }, 0, 1, 1},
        {"whole screen scrolled by 25", [] { Video(0x0719, 0x0700, 0, 0x184F); }, 0, 1, 1},
        {"whole screen scrolled by 1", [] { Video(0x0601, 0x0700, 0, 0x184F); }, 0, 1, 0},
        {"window blanked", [] { Video(0x0600, 0x0700, 0x0100, 0x184F); }, 0, 1, 0},
        {"store into text memory", [] { PokeWord(0xB800, 0, 0x0741); }, 0, 1, 0},
        {"store into low memory", [] { PokeByte(0x2000, 0, 1); }, 0, 0, 0},
        {"DOS console write", [] {
             uint16_t written = 0;
             // Two characters in one call make one report, not one per character.
             WriteHandle(1, kText, 2, written);
         }, 0, 1, 0},
        {"port read", [] { ReadPort(0x3C9); }, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The counts are compared exactly, so those of the case before must go first.
        reports = {};
        c.make();
        EXPECT_EQ(reports.palette, c.palette) << c.call;
        EXPECT_EQ(reports.screen, c.screen) << c.call;
        EXPECT_EQ(reports.cleared, c.cleared) << c.call;
    }
}

TEST_F(Observer, ReportsAWaitBeforeTheProgramWaitsForAKeyOrSleepsToTheNextTick) {
    // One key for each of the two reads below; the check with function 01h takes none out of the
    // buffer.
    pc.PushKey(0x1E61);
    pc.PushKey(0x1E61);
    Registers regs{};
    regs.ax = 0x0100;  // is a key there: no wait
    CallKeyboardBios(regs);
    EXPECT_EQ(reports.waits, 0);
    for (uint16_t ax : {0x0000, 0x1000}) {
        regs.ax = ax;
        CallKeyboardBios(regs);
    }
    // Both reads found a key, and still each was reported: the report is made because the call may
    // wait, not because it did.
    EXPECT_EQ(reports.waits, 2);

    reports = {};
    for (int i = 0; i < 20; ++i) PeekWord(0x40, 0x6C);  // virtual time never sleeps
    EXPECT_EQ(reports.waits, 0);
    pc.UseRealTime(true);
    // Going on for two ticks makes the loop poll the same count repeatedly, which is what sleeps
    // in real time.
    const uint32_t start = pc.Ticks();
    while (pc.Ticks() < start + 2) PeekWord(0x40, 0x6C);
    pc.UseRealTime(false);
    // How many polls sleep depends on the host's timing, so one is the least that can be asked
    // for.
    EXPECT_GE(reports.waits, 1);
}

TEST_F(Observer, TestSetUpAndAnEndedObserverReportNothing) {
    pc.SetDac(1, {1, 2, 3});
    pc.SetCellAt(0, 0, {'x', 0x07});
    pc.SetModeForTest(3);
    EXPECT_EQ(reports.palette + reports.screen, 0);
    pc.SetObserver(nullptr);
    Video(0x0003);
    EXPECT_EQ(reports.palette + reports.screen, 0);
}

}  // namespace

namespace {

// Reports does without this callback, so the machine's observer interface has a default for it.
struct SpeakerReports : Reports {
    int speaker = 0;
    void SpeakerChanged() override { ++speaker; }
};

// Uses the plain fixture, since Observer would set its own reports. Four writes, a control word,
// two count bytes and the gate bits, give four reports; a DAC write, a read of port 61h and a
// teletype call add none.
TEST_F(PoweredOnPc, TheObserverHearsOfEachWriteToTheSpeakersPortsOnly) {
    SpeakerReports speakerReports;
    pc.SetObserver(&speakerReports);
    WritePort(0x43, 0xB6);
    WritePort(0x42, 0x97);
    WritePort(0x42, 0x0A);
    WritePort(0x61, 0x03);
    EXPECT_EQ(speakerReports.speaker, 4);
    WritePort(0x3C9, 63);
    ReadPort(0x61);
    Registers regs{0x0E41, 0, 0, 0, 0, 0, 0};
    CallVideoBios(regs);
    EXPECT_EQ(speakerReports.speaker, 4);
    // The observer is a local variable and must be taken off before it goes out of scope. The
    // checks above are EXPECT, which do not return early, so this line is reached even when one
    // fails.
    pc.SetObserver(nullptr);
}

}  // namespace
