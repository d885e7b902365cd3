#include "video_probe.h"

#include <stdint.h>

#include "platform/platform.h"
#include "screen_dump.h"

namespace {

void CallVideo(uint16_t ax, uint16_t bx) {
    Registers regs{};
    regs.ax = ax;
    regs.bx = bx;
    CallVideoBios(regs);
}

void SetMode(uint8_t mode) { CallVideo(mode, 0); }

void StartCase(DumpSink sink, const char* name) {
    DumpOutput out;
    out.sink = sink;
    out.used = 0;
    PutText(out, "case=");
    PutText(out, name);
    EndLine(out);
    Flush(out);
}

// A ROM font load that recalculates the screen (AX = 1111h, 1112h, 1114h into block 0), made
// in mode 03h with display page 1 active as the BIOS data area records it, so that the dump
// shows whether the load recomputes the page size and the page offset.
struct FontCase {
    const char* name;
    uint16_t ax;
};

constexpr FontCase kFontCases[] = {
    {"font8x14", 0x1111},
    {"font8x8", 0x1112},
    {"font8x16", 0x1114},
};

}  // namespace

void WriteVideoProbe(DumpSink sink) {
    SetMode(0x13);
    StartCase(sink, "mode13");
    WriteScreenDump(sink);

    SetMode(0x07);
    StartCase(sink, "mode07");
    WriteScreenDump(sink);

    for (const FontCase& font : kFontCases) {
        SetMode(0x03);
        PokeByte(kBiosDataSegment, 0x62, 1);
        PokeWord(kBiosDataSegment, 0x4E, PeekWord(kBiosDataSegment, 0x4C));
        CallVideo(font.ax, 0);
        StartCase(sink, font.name);
        WriteScreenDump(sink);
    }
    SetMode(0x03);
}
