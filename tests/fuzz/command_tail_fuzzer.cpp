// SPDX-License-Identifier: MIT
// libFuzzer target: whole command tails of textpal on the emulated PC, each from a start state
// that the input chooses, with the invariants that hold after every run whatever the tail was.
//
// An input is a start-state header of kHeaderSize bytes followed by the command tail (DOS keeps
// its first 127 characters). Header bytes past the end of a short input count as 0, which gives
// the power-on state with the cursor at the top-left cell.
//
//   byte 0  the video set-up: mode 3, mode 3 with the 8x8 font (80x50), mode 3 with the 8x14
//           font, mode 7, mode 1 (40 columns), mode 0, mode 13h
//   byte 1  the DOS major version: 5, 2, 3 or 6
//   byte 2  flags: odd palette registers, Ctrl-Break pending at start, blinking off, the cursor
//           shape from byte 7
//   byte 3  the BIOS cursor column of the active page, anything up to 255
//   byte 4  the BIOS cursor row of the active page, anything up to 255
//   byte 5  where the odd palette registers and DAC entries 64-254 come from
//   byte 6  DAC entry 255's red, green and blue
//   byte 7  the cursor shape's start line (high nibble) and end line (low nibble)
#include <stddef.h>
#include <stdint.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/console_device.h"
#include "front/program.h"
#include "platform/emu/machine.h"
#include "platform/platform.h"
#include "runtime/text_stream.h"

namespace {

using emu::Pc;

constexpr size_t kHeaderSize = 8;

struct VideoSetup {
    uint8_t mode;
    uint8_t fontHeight;  // 0: the mode's own font
};

constexpr VideoSetup kVideoSetups[] = {{0x03, 0}, {0x03, 8}, {0x03, 14}, {0x07, 0},
                                       {0x01, 0}, {0x00, 0}, {0x13, 0}};
constexpr uint8_t kDosVersions[] = {5, 2, 3, 6};

constexpr uint8_t kOddPalette = 0x01;
constexpr uint8_t kCtrlBreakPending = 0x02;
constexpr uint8_t kBlinkingOff = 0x04;
constexpr uint8_t kCursorShapeFromInput = 0x08;

constexpr uint8_t kHandledVectors[] = {0x00, 0x23, 0x24};
constexpr uint8_t kLastDacEntry = 255;

// What the run must leave as it found it.
struct Snapshot {
    uint8_t mode;
    uint8_t columns;
    uint8_t rows;
    uint8_t characterHeight;
    uint16_t cursorShape;
    uint16_t cursor;  // of the active page
    emu::Rgb lastDacEntry;
    FarAddress vectors[sizeof kHandledVectors];
};

Snapshot TakeSnapshot() {
    Snapshot s{};
    s.mode = Pc().VideoMode();
    s.columns = Pc().Columns();
    s.rows = Pc().Rows();
    s.characterHeight = Pc().CharacterHeight();
    s.cursorShape = Pc().CursorShape();
    s.cursor = Pc().CursorPosition(Pc().ActivePage());
    s.lastDacEntry = Pc().Dac(kLastDacEntry);
    for (size_t i = 0; i < sizeof kHandledVectors; ++i) {
        s.vectors[i] = {Pc().InterruptVectorOffset(kHandledVectors[i]),
                        Pc().InterruptVectorSegment(kHandledVectors[i])};
    }
    return s;
}

// A video BIOS call made while setting the machine up, before the program runs.
void CallBios(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx) {
    Registers regs{};
    regs.ax = ax;
    regs.bx = bx;
    regs.cx = cx;
    regs.dx = dx;
    CallVideoBios(regs);
}

// A small generator for the odd palette, so that one byte of the input gives 17 registers and
// 192 DAC entries that differ from each other.
uint8_t NextPseudoRandom(uint16_t& state) {
    state = static_cast<uint16_t>(state * 25173u + 13849u);
    return HighByte(state);
}

void SetUpMachine(const uint8_t* header) {
    Pc().PowerOn();
    const VideoSetup video = kVideoSetups[header[0] % (sizeof kVideoSetups / sizeof kVideoSetups[0])];
    Pc().SetModeForTest(video.mode);
    if (video.fontHeight != 0) Pc().LoadRomFontForTest(video.fontHeight);
    Pc().SetDosMajorVersion(kDosVersions[header[1] % sizeof kDosVersions]);

    const uint8_t flags = header[2];
    uint16_t random = header[5];
    if ((flags & kOddPalette) != 0) {
        for (uint8_t i = 0; i <= 16; ++i) Pc().SetPaletteRegister(i, NextPseudoRandom(random) & 0x3F);
        for (uint16_t e = 64; e < kLastDacEntry; ++e) {
            Pc().SetDac(static_cast<uint8_t>(e),
                        {static_cast<uint8_t>(NextPseudoRandom(random) & 0x3F),
                         static_cast<uint8_t>(NextPseudoRandom(random) & 0x3F),
                         static_cast<uint8_t>(NextPseudoRandom(random) & 0x3F)});
        }
    }
    const uint8_t last = header[6];
    Pc().SetDac(kLastDacEntry, {static_cast<uint8_t>(last & 0x3F),
                                static_cast<uint8_t>((last * 7) & 0x3F),
                                static_cast<uint8_t>((last * 13 + 1) & 0x3F)});
    if ((flags & kBlinkingOff) != 0) CallBios(0x1003, 0x0000, 0, 0);
    if ((flags & kCursorShapeFromInput) != 0) {
        CallBios(0x0100, 0, MakeWord(header[7] >> 4, header[7] & 0x0F), 0);
    }
    // Where a program that ran before left the cursor, on the screen or not: the BIOS keeps
    // whatever int 10h AH=02h was given.
    CallBios(0x0200, MakeWord(Pc().ActivePage(), 0), 0, MakeWord(header[4], header[3]));
    Pc().ClearLog();
    if ((flags & kCtrlBreakPending) != 0) Pc().PressCtrlBreak();
}

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

void Require(bool holds, const char* what) {
    if (!holds) Fail(what);
}

void CheckInvariants(uint8_t exitCode, const Snapshot& before) {
    Require(exitCode == 0 || exitCode == 1 || exitCode == 255, "exit code 0, 1 or 255");
    const Snapshot after = TakeSnapshot();

    // The console put back: the video mode, the font and the cursor shape as they were, the
    // standard output bound to its DOS handle again.
    Require(after.mode == before.mode, "the video mode is the start mode");
    Require(after.columns == before.columns && after.rows == before.rows,
            "the screen has its start size");
    Require(after.characterHeight == before.characterHeight, "the start font is loaded");
    Require(after.cursorShape == before.cursorShape, "the cursor shape is the start shape");
    Require(StandardOutput().InOutFunc != ConsoleInOut,
            "the standard output is no longer bound to the console");

    Require(after.lastDacEntry == before.lastDacEntry, "DAC entry 255 untouched");

    // A run that used the screen leaves the cursor on it; a run that ended before it touched
    // the screen (a Ctrl-Break during start-up) leaves the cursor where it found it.
    if (!Pc().InterruptCalls(0x10).empty()) {
        Require(LowByte(after.cursor) < after.columns && HighByte(after.cursor) < after.rows,
                "the hardware cursor is on the screen");
    } else {
        Require(after.cursor == before.cursor, "the cursor stays where it was");
    }

    for (size_t i = 0; i < sizeof kHandledVectors; ++i) {
        Require(after.vectors[i].offset == before.vectors[i].offset &&
                    after.vectors[i].segment == before.vectors[i].segment,
                "the vectors of int 00h, 23h and 24h are put back");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint8_t header[kHeaderSize] = {};
    const size_t headerBytes = size < kHeaderSize ? size : kHeaderSize;
    for (size_t i = 0; i < headerBytes; ++i) header[i] = data[i];
    const std::string tail(reinterpret_cast<const char*>(data) + headerBytes, size - headerBytes);

    SetUpMachine(header);
    const Snapshot before = TakeSnapshot();
    const uint8_t exitCode = emu::RunProgram(ProgramEntry, tail);
    CheckInvariants(exitCode, before);
    return 0;
}
