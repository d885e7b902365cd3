// SPDX-License-Identifier: MIT
// The DOS process: PSP and environment, the program's handlers and their vectors, Ctrl-Break
// and division errors, handle I/O and the end of the process.
#include <string>
#include <vector>

#include "emu_fixture.h"

namespace {

using DosProcess = PoweredOnPc;

// Runs small lambdas as DOS programs on the emulated PC through emu::RunProgram, then checks what
// they left behind: PSP and environment bytes, interrupt vectors, output, screen and exit code.
// The lambdas capture nothing, so values pass between a test and its program through static
// locals, breakPoint and observed, which the handlers fill in. Those outlive a single run, so a
// test that relies on an empty list clears it before it starts the program. StringAt reads up to a
// zero byte and leaves that byte out.
std::string StringAt(const emu::Machine& pc, uint16_t segment, uint16_t offset) {
    std::string text;
    for (uint8_t byte; (byte = pc.ByteAt(segment, offset)) != 0; ++offset) text.push_back(static_cast<char>(byte));
    return text;
}

// What the program under test saw and did; the entry points are plain functions.
struct Observed {
    std::vector<std::string> events;
    uint16_t faultOffset = 0;
} observed;

void OnDivisionError(uint16_t faultOffset) {
    observed.events.push_back("division error");
    observed.faultOffset = faultOffset;
}

void OnCtrlBreak() { observed.events.push_back("ctrl-break"); }

// Leaves from inside the handler with 255, so the call that took the break does not come back and
// the run can be told from a normal return, which gives 0.
void EndOnCtrlBreak() {
    observed.events.push_back("ctrl-break");
    EndProcess(255);
}

TEST_F(DosProcess, ProgramSegmentPrefixHoldsTheTailAndTheEnvironmentThePath) {
    pc.SetProgramPath("C:\\TOOLS\\TEXTPAL.COM");
    static uint16_t psp;
    emu::RunProgram([] { psp = ProgramSegment(); }, " /W 1 2 3 4");

    EXPECT_EQ(CodeSegment(), psp);
    EXPECT_EQ(pc.WordAt(psp, 0), 0x20CD);
    // The count leaves out the closing carriage return: the tail has 11 characters, and the
    // comparison below takes 12 with the return.
    EXPECT_EQ(pc.ByteAt(psp, 0x80), 11);
    EXPECT_EQ(StringAt(pc, psp, 0x81).substr(0, 12), " /W 1 2 3 4\r");

    const uint16_t environment = pc.WordAt(psp, 0x2C);
    uint16_t at = 0;
    std::vector<std::string> variables;
    // Each variable ends in a zero byte and an empty string ends the list, so the loop stops with
    // at on that last zero. The word after it counts the strings that follow, and the path starts
    // behind the word, at + 3.
    while (pc.ByteAt(environment, at) != 0) {
        variables.push_back(StringAt(pc, environment, at));
        at = static_cast<uint16_t>(at + variables.back().size() + 1);
    }
    EXPECT_FALSE(variables.empty());
    for (const std::string& variable : variables) EXPECT_NE(variable.find('='), std::string::npos);
    EXPECT_EQ(pc.WordAt(environment, at + 1), 0x0001);
    EXPECT_EQ(StringAt(pc, environment, at + 3), "C:\\TOOLS\\TEXTPAL.COM");
    EXPECT_EQ(DosMajorVersion(), 5);
}

TEST_F(DosProcess, BeforeDos3TheEnvironmentEndsWithoutAPath) {
    pc.SetDosMajorVersion(2);
    emu::RunProgram([] {}, "");
    const uint16_t environment = pc.WordAt(0x1000, 0x2C);
    uint16_t at = 0;
    while (pc.ByteAt(environment, at) != 0) at = static_cast<uint16_t>(at + StringAt(pc, environment, at).size() + 1);
    EXPECT_EQ(pc.WordAt(environment, at + 1), 0x0000);
    EXPECT_EQ(DosMajorVersion(), 2);
    EXPECT_EQ(pc.ByteAt(0x1000, 0x80), 0);
    EXPECT_EQ(pc.ByteAt(0x1000, 0x81), 0x0D);
}

TEST_F(DosProcess, ALongTailKeeps127CharactersAndNoCarriageReturnPastThePsp) {
    pc.SetCommandTail(std::string(200, 'x'));
    emu::RunProgram([] {}, std::string(200, 'x'));
    // Characters start at 81h, so 127 of them fill the PSP up to 81h + 126 = FFh. A carriage
    // return would land on 100h, the first byte after the PSP, which has to stay 0.
    EXPECT_EQ(pc.ByteAt(0x1000, 0x80), 127);
    EXPECT_EQ(pc.ByteAt(0x1000, 0xFF), 'x');
    EXPECT_EQ(pc.ByteAt(0x1000, 0x100), 0);
}

TEST_F(DosProcess, EndProcessReturnsTheExitCodeAndANormalReturnEndsWithZero) {
    EXPECT_EQ(emu::RunProgram([] { EndProcess(42); }, ""), 42);
    EXPECT_EQ(emu::RunProgram([] {}, ""), 0);
    // 42 is 2Ah, the AL of function 4Ch. This looks at the last INT 21h call after both runs, so
    // it also shows that the normal return added none.
    EXPECT_EQ(pc.InterruptCalls(0x21).back().ax, 0x4C2A);
}

TEST_F(DosProcess, HandlersTakeOverTheVectorsAndGiveTheOldOnesBack) {
    const uint8_t vectors[] = {0x00, 0x23, 0x24};
    std::vector<uint32_t> before;
    for (uint8_t v : vectors) before.push_back(pc.InterruptVectorSegment(v) << 16 | pc.InterruptVectorOffset(v));

    static std::vector<uint32_t> during;
    during.clear();
    emu::RunProgram([] {
        InstallProcessHandlers(OnDivisionError, OnCtrlBreak);
        // Same order as vectors, because the loop after the run pairs the two lists by index.
        for (uint8_t v : {0x00, 0x23, 0x24}) {
            during.push_back(emu::Pc().InterruptVectorSegment(v) << 16 | emu::Pc().InterruptVectorOffset(v));
        }
        RemoveProcessHandlers();
    }, "");

    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(during[i] >> 16, 0x1000u) << int(vectors[i]);
        EXPECT_NE(during[i], before[i]) << int(vectors[i]);
        EXPECT_EQ(pc.InterruptVectorSegment(vectors[i]) << 16 | pc.InterruptVectorOffset(vectors[i]), before[i]);
    }
}

// A pending Ctrl-Break is taken where DOS looks for one with BREAK off: in the Ctrl-Break check
// and in I/O on the console handles, not in BIOS calls, memory, ports or other handles.
struct BreakPointCase {
    const char* name;
    void (*call)();
    bool takesCtrlBreak;
};

// Zero-length transfers with no buffer: the call alone decides whether the break is taken. Handle
// 5 is the first one after the five standard handles 0 to 4.
const BreakPointCase kBreakPoints[] = {
    {"Ctrl-Break check", [] { CheckCtrlBreak(); }, true},
    {"console write", [] { uint16_t n; WriteHandle(1, nullptr, 0, n); }, true},
    {"console read", [] { uint16_t n; ReadHandle(0, nullptr, 0, n); }, true},
    {"file write", [] { uint16_t n; WriteHandle(5, nullptr, 0, n); }, false},
    {"DOS version", [] { DosMajorVersion(); }, false},
    {"video BIOS", [] { Registers regs{}; regs.ax = 0x0F00; CallVideoBios(regs); }, false},
    {"tick count", [] { PeekWord(0x40, 0x6C); }, false},
    {"port", [] { ReadPort(0x61); }, false},
};

const BreakPointCase* breakPoint = nullptr;

TEST_F(DosProcess, CtrlBreakIsTakenOnlyInTheDosCallsThatLookForItAndWaitsForAHandler) {
    for (const BreakPointCase& c : kBreakPoints) {
        // SetUp ran once for the whole loop, so each case needs its own fresh PC.
        pc.PowerOn();
        observed = {};
        breakPoint = &c;
        pc.PressCtrlBreak();
        const uint8_t code = emu::RunProgram([] {
            CheckCtrlBreak();  // no handler yet: the break stays pending
            InstallProcessHandlers(OnDivisionError, EndOnCtrlBreak);
            observed.events.push_back("installed");
            breakPoint->call();
            observed.events.push_back("went on");
            CheckCtrlBreak();
            observed.events.push_back("not reached");
        }, "");
        EXPECT_EQ(code, 255) << c.name;
        // A call that takes the break ends the run inside the handler, before "went on"; otherwise
        // the check after it takes the break. Either way the code is 255 and "not reached" is
        // missing.
        const std::vector<std::string> expected =
            c.takesCtrlBreak ? std::vector<std::string>{"installed", "ctrl-break"}
                             : std::vector<std::string>{"installed", "went on", "ctrl-break"};
        EXPECT_EQ(observed.events, expected) << c.name;
    }
}

TEST_F(DosProcess, ADivisionErrorReachesItsHandlerWithTheFaultOffsetOnce) {
    observed = {};
    emu::RunProgram([] {
        InstallProcessHandlers(OnDivisionError, OnCtrlBreak);
        emu::Pc().RaiseDivisionError(0x0234);
        emu::Pc().PressCtrlBreak();
        // A memory access must not take the break; the first check below does, and the second
        // finds nothing left, so the list has it once.
        PeekByte(0, 0);
        CheckCtrlBreak();
        CheckCtrlBreak();
        RemoveProcessHandlers();
    }, "");
    EXPECT_EQ(observed.events, (std::vector<std::string>{"division error", "ctrl-break"}));
    EXPECT_EQ(observed.faultOffset, 0x0234);
}

TEST_F(DosProcess, HandleOneWritesAreTheRunsOutputAndShowOnTheScreen) {
    static uint16_t error, written;
    emu::RunProgram([] {
        const uint8_t text[] = {'O', 'K', '\r', '\n', 'n', 'e', 'x', 't'};
        error = WriteHandle(1, text, sizeof text, written);
    }, "");
    EXPECT_EQ(error, 0);
    EXPECT_EQ(written, 8);
    EXPECT_EQ(pc.DosOutput(), "OK\r\nnext");
    EXPECT_EQ(pc.RowText(0).substr(0, 3), "OK ");
    EXPECT_EQ(pc.RowText(1).substr(0, 5), "next ");
    EXPECT_EQ(pc.CursorPosition(0), 0x0104);

    emu::RunProgram([] {}, "");
    EXPECT_EQ(pc.DosOutput(), "");  // each run starts with no output
}

TEST_F(DosProcess, FailingWritesReportTheErrorAndReadsOfTheConsoleGiveNothing) {
    pc.FailHandleWrites(29);
    // The 99s show that both calls store a count of 0 themselves.
    static uint16_t error, written = 99, readError, read = 99;
    emu::RunProgram([] {
        const uint8_t text[] = {'x'};
        error = WriteHandle(1, text, 1, written);
        uint8_t buffer[4];
        readError = ReadHandle(0, buffer, sizeof buffer, read);
    }, "");
    EXPECT_EQ(error, 29);
    EXPECT_EQ(written, 0);
    EXPECT_EQ(pc.DosOutput(), "");
    EXPECT_EQ(readError, 0);
    EXPECT_EQ(read, 0);
}

TEST_F(DosProcess, ProgramBuffersAreReachedThroughTheirOwnSegments) {
    uint8_t first[4] = {1, 2, 3, 4};
    uint8_t second[4] = {5, 6, 7, 8};
    const FarAddress a = AddressOf(first);
    const FarAddress b = AddressOf(second);
    EXPECT_NE(a.segment, b.segment);
    EXPECT_EQ(AddressOf(first).segment, a.segment);
    // Offset 2 gives second[2], so the buffer starts at offset 0 of its segment.
    EXPECT_EQ(PeekByte(b.segment, 2), 7);
    // The low byte goes first: AAh to offset 1, BBh to offset 2.
    PokeWord(a.segment, 1, 0xBBAA);
    EXPECT_EQ(first[1], 0xAA);
    EXPECT_EQ(first[2], 0xBB);
}

}  // namespace
