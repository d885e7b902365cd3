// SPDX-License-Identifier: MIT
#include "video_probe.h"

#include <stdint.h>

#include "platform/platform.h"
#include "screen_dump.h"

namespace {

Registers Video(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    Registers regs{};
    regs.ax = ax;
    regs.bx = bx;
    regs.cx = cx;
    regs.dx = dx;
    CallVideoBios(regs);
    return regs;
}

// A call with a buffer of the program at ES:DX (or ES:BP for the font functions).
Registers VideoWithBuffer(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx, const void* buffer,
                          bool atBp) {
    const FarAddress address = AddressOf(buffer);
    Registers regs{};
    regs.ax = ax;
    regs.bx = bx;
    regs.cx = cx;
    regs.dx = atBp ? dx : address.offset;
    regs.bp = atBp ? address.offset : 0;
    regs.es = address.segment;
    CallVideoBios(regs);
    return regs;
}

void SetCursor(uint8_t page, uint8_t row, uint8_t column) {
    Video(0x0200, MakeWord(page, 0), 0, MakeWord(row, column));
}

// Reads the character and attribute at a place through function 08h and writes them as a field.
void PutReadBack(DumpOutput& out, uint8_t page, uint8_t row, uint8_t column) {
    SetCursor(page, row, column);
    PutText(out, "read.");
    PutHexByte(out, row);
    Put(out, '.');
    PutHexByte(out, column);
    Put(out, '=');
    PutHexWord(out, Video(0x0800, MakeWord(page, 0)).ax);
    EndLine(out);
}

void PutRegisterField(DumpOutput& out, const char* call, const char* name, uint16_t value) {
    PutText(out, call);
    Put(out, '.');
    PutWordField(out, name, value);
}

// --- What every case reports after its calls ----------------------------------------------

constexpr uint8_t kFontPointers = 8;  // 1130h, BH = 0..7

// Two user characters of 10 scan lines, for the font loads.
uint8_t userFont[20] = {0x18, 0x3C, 0x66, 0xC3, 0xFF, 0xFF, 0xC3, 0xC3, 0xC3, 0x00,
                        0xFE, 0xC3, 0xC3, 0xFE, 0xC3, 0xC3, 0xC3, 0xFE, 0x00, 0x00};

// 1130h for every pointer. The fonts lie at different addresses in different BIOSes, so each
// pointer is written as where it points (the segment of a ROM font, or "user" for the probe's
// own font) and the lowest BH that gives the same address; the 9-dot replacement tables
// (BH = 5 and 7) as the characters they replace.
void PutFontInformation(DumpOutput& out) {
    const FarAddress user = AddressOf(userFont);
    FarAddress pointers[kFontPointers];
    for (uint8_t bh = 0; bh < kFontPointers; ++bh) {
        Registers regs = Video(0x1130, MakeWord(bh, 0));
        pointers[bh] = {regs.bp, regs.es};
        if (bh == 0) {
            PutRegisterField(out, "int10_1130", "cx", regs.cx);
            PutRegisterField(out, "int10_1130", "dx", regs.dx);
        }
    }
    for (uint8_t bh = 0; bh < kFontPointers; ++bh) {
        uint8_t first = bh;
        for (uint8_t other = 0; other < bh; ++other) {
            if (pointers[other].segment == pointers[bh].segment &&
                pointers[other].offset == pointers[bh].offset) {
                first = other;
                break;
            }
        }
        PutNumberedName(out, "font.", bh, ".place");
        if (pointers[bh].segment == user.segment && pointers[bh].offset == user.offset) {
            PutText(out, "user");
        } else {
            PutHexWord(out, pointers[bh].segment);
        }
        EndLine(out);
        PutNumberedName(out, "font.", bh, ".same_as");
        PutHexByte(out, first);
        EndLine(out);
    }
    constexpr uint8_t kReplacementTables[] = {5, 7};
    for (uint8_t bh : kReplacementTables) {
        const uint16_t entrySize = bh == 5 ? 15 : 17;  // character code, then 14 or 16 lines
        PutNumberedName(out, "font.", bh, ".replaced");
        uint16_t at = pointers[bh].offset;
        for (uint8_t n = 0; n < 32; ++n, at = static_cast<uint16_t>(at + entrySize)) {
            const uint8_t character = PeekByte(pointers[bh].segment, at);
            if (character == 0) break;
            PutHexByte(out, character);
        }
        EndLine(out);
    }
}

// The video bytes of the BIOS data area (0049h-0066h and 0084h-008Ah; the bytes between them
// belong to the timer, disks and keyboard).
void PutVideoDataArea(DumpOutput& out) {
    for (uint8_t at = 0x49; at <= 0x8A; ++at) {
        if (at == 0x67) at = 0x84;
        PutNumberedName(out, "bda.", at, "");
        PutHexByte(out, PeekByte(kBiosDataSegment, at));
        EndLine(out);
    }
}

void PutQueries(DumpOutput& out) {
    Registers regs = Video(0x0F00);
    PutRegisterField(out, "int10_0F", "ax", regs.ax);
    PutRegisterField(out, "int10_0F", "bx", regs.bx);
    regs = Video(0x1A00);
    PutRegisterField(out, "int10_1A00", "ax", regs.ax);
    PutRegisterField(out, "int10_1A00", "bx", regs.bx);
    regs = Video(0x1200, 0x0010, 0xFFFF);
    PutRegisterField(out, "int10_12_10", "bx", regs.bx);
    PutRegisterField(out, "int10_12_10", "cx", regs.cx);
    PutRegisterField(out, "int10_1008", "bx", Video(0x1008).bx);
    PutRegisterField(out, "int10_1019", "bx", Video(0x1019).bx);
    PutRegisterField(out, "int10_101A", "bx", Video(0x101A).bx);
    PutFontInformation(out);
    PutVideoDataArea(out);
}

// --- The cases -------------------------------------------------------------------------------

// Changes what a mode set resets: screen, cursor, page, palette, DAC, PEL mask, colour paging,
// blinking and font.
void Disturb() {
    SetCursor(0, 4, 6);
    Video(0x0958, 0x001E, 2000);
    Video(0x0100, 0, 0x0102);
    Video(0x0501);
    Video(0x1000, 0x3F01);
    Video(0x1010, 0x00C8, 0x0203, 0x0100);
    Video(0x1018, 0x003F);
    Video(0x1013, 0x0100);
    Video(0x1013, 0x0201);
    Video(0x1003, 0x0000);
    Video(0x1112);
}

void ModeCase(uint8_t mode) {
    Video(0x0003);
    Disturb();
    Video(mode);
}

void Mode00() { ModeCase(0x00); }
void Mode01() { ModeCase(0x01); }
void Mode02() { ModeCase(0x02); }
void Mode03() { ModeCase(0x03); }
void Mode07() { ModeCase(0x07); }
void Mode12() { ModeCase(0x12); }
void Mode13() { ModeCase(0x13); }

// Mode 03h set again with bit 7: the screen stays.
void Mode03Kept() {
    Video(0x0003);
    SetCursor(0, 2, 3);
    Video(0x094B, 0x002C, 300);
    Video(0x0083);
}

void Cursor() {
    Video(0x0003);
    Video(0x0100, 0, 0x0B0C);
    SetCursor(0, 0x0A, 0x14);
    SetCursor(3, 0x01, 0x02);
}

void PutCursor(DumpOutput& out, uint8_t page) {
    const Registers regs = Video(0x0300, MakeWord(page, 0));
    PutNumberedName(out, "int10_03.page", page, ".cx");
    PutHexWord(out, regs.cx);
    EndLine(out);
    PutNumberedName(out, "int10_03.page", page, ".dx");
    PutHexWord(out, regs.dx);
    EndLine(out);
}

void CursorOut(DumpOutput& out) {
    PutCursor(out, 0);
    PutCursor(out, 3);
}

// Page 2 made active; characters written to it through 09h and 0Eh.
void Page() {
    Video(0x0003);
    Video(0x0502);
    SetCursor(2, 3, 5);
    Video(0x0950, 0x024E, 3);
    Video(0x0E51, 0x0200);
    Video(0x0E52, 0x0000);
}

void PageOut(DumpOutput& out) {
    PutCursor(out, 0);
    PutCursor(out, 2);
    PutReadBack(out, 2, 3, 5);
}

void PageBeyondTheLast() {
    Video(0x0003);
    Video(0x0503);
    Video(0x0509);
}

// Every row a distinct character and attribute.
void FillRows() {
    Video(0x0003);
    for (uint8_t row = 0; row < 25; ++row) {
        SetCursor(0, row, 0);
        Video(MakeWord(0x09, static_cast<uint8_t>('a' + row)), static_cast<uint8_t>(0x10 + row),
              80);
    }
}

// Windows scrolled by counts below their height and by 0, and a window that reaches past the
// screen.
void Scroll() {
    FillRows();
    Video(0x0602, 0x1F00, 0x0205, 0x081E);
    Video(0x0703, 0x2E00, 0x0A28, 0x0E46);
    Video(0x0600, 0x6F00, 0x1700, 0x170A);
    Video(0x0601, 0x3A00, 0x1046, 0x1E5A);
    Video(0x0701, 0x4B00, 0x0C00, 0xFF03);
}

// Counts above the window's height, up and down.
void ScrollBeyondTheHeight() {
    FillRows();
    Video(0x0609, 0x4F00, 0x1002, 0x1314);
    Video(0x0707, 0x5F00, 0x1432, 0x164F);
}

// 09h across a row end and past the page end, 0Ah over existing attributes, 0Eh with control
// characters, a wrap and a scroll at the bottom.
void Characters() {
    Video(0x0003);
    SetCursor(0, 1, 78);
    Video(0x0957, 0x001A, 5);
    SetCursor(0, 3, 0);
    Video(0x097A, 0x003B, 10);
    SetCursor(0, 3, 1);
    Video(0x0A63, 0x0000, 3);
    SetCursor(0, 24, 78);
    Video(0x0959, 0x0071, 5);
    SetCursor(0, 5, 78);
    constexpr uint16_t kTeletype[] = {0x0E61, 0x0E62, 0x0E63, 0x0E0D, 0x0E0A, 0x0E08, 0x0E07,
                                      0x0E64};
    for (uint16_t ax : kTeletype) Video(ax);
    SetCursor(0, 24, 79);
    Video(0x0E5A);
}

void CharactersOut(DumpOutput& out) {
    PutReadBack(out, 0, 1, 78);
    PutReadBack(out, 0, 2, 2);
    PutReadBack(out, 0, 3, 1);
    PutReadBack(out, 0, 3, 5);
}

// The characters the BIOS draws in a graphics mode, read back through 08h.
void GraphicsCharacters(uint8_t mode, uint8_t lastColumn) {
    Video(mode);
    SetCursor(0, 3, lastColumn);
    Video(0x0941, 0x000C, 2);
    SetCursor(0, 5, 1);
    Video(0x0A42, 0x000E, 1);
    SetCursor(0, 7, 0);
    Video(0x0E43, 0x0009);
    Video(0x0E44, 0x0009);
}

void GraphicsOut(DumpOutput& out, uint8_t lastColumn) {
    PutCursor(out, 0);
    PutReadBack(out, 0, 3, lastColumn);
    PutReadBack(out, 0, 4, 0);
    PutReadBack(out, 0, 5, 1);
    PutReadBack(out, 0, 7, 0);
    PutReadBack(out, 0, 7, 1);
    Video(0x0601, 0x0000, 0x0000, MakeWord(24, lastColumn));
    PutReadBack(out, 0, 2, lastColumn);
    PutReadBack(out, 0, 6, 0);
}

void Graphics12() { GraphicsCharacters(0x12, 79); }
void Graphics12Out(DumpOutput& out) { GraphicsOut(out, 79); }
void Graphics13() { GraphicsCharacters(0x13, 39); }
void Graphics13Out(DumpOutput& out) { GraphicsOut(out, 39); }

uint8_t allRegisters[17] = {0x00, 0x10, 0x20, 0x30, 0x01, 0x11, 0x21, 0x31, 0x02,
                            0x12, 0x22, 0x32, 0x03, 0x13, 0x23, 0x33, 0x2B};

void Palette() {
    Video(0x0003);
    Video(0x1000, 0x2A05);
    Video(0x1001, 0x1500);
}

void PaletteOut(DumpOutput& out) {
    PutRegisterField(out, "int10_1007_05", "bx", Video(0x1007, 0x0005).bx);
    PutRegisterField(out, "int10_1008", "bx", Video(0x1008).bx);
    VideoWithBuffer(0x1002, 0, 0, 0, allRegisters, false);
    PutRegisterField(out, "int10_1007_0F", "bx", Video(0x1007, 0x000F).bx);
    PutRegisterField(out, "int10_1007_10", "bx", Video(0x1007, 0x5510).bx);
    PutRegisterField(out, "int10_1007_11", "bx", Video(0x1007, 0x5511).bx);
    PutRegisterField(out, "int10_1007_12", "bx", Video(0x1007, 0x5512).bx);
    PutRegisterField(out, "int10_1007_13", "bx", Video(0x1007, 0x5513).bx);
    PutRegisterField(out, "int10_1007_14", "bx", Video(0x1007, 0x5514).bx);
    PutRegisterField(out, "int10_1007_15", "bx", Video(0x1007, 0x5515).bx);
    Video(0x1000, 0x2511);
    PutRegisterField(out, "int10_1008_after_1000_11", "bx", Video(0x1008).bx);
    Video(0x1000, 0x0212);
    PutRegisterField(out, "int10_1007_12_after", "bx", Video(0x1007, 0x0012).bx);
    Video(0x1000, 0x0F12);
    Video(0x1003, 0x0000);
}

uint8_t dacBlock[9] = {0x01, 0x02, 0x03, 0x3F, 0x00, 0x2A, 0x7F, 0xC1, 0x15};

void Dac() {
    Video(0x0003);
    Video(0x1010, 0x0040, 0x0203, 0x0100);
    VideoWithBuffer(0x1012, 0x0041, 3, 0, dacBlock, false);
    Video(0x1018, 0x003F);
    Video(0x1013, 0x0100);
    Video(0x1013, 0x0301);
}

void DacOut(DumpOutput& out) {
    const Registers regs = Video(0x1015, 0x0043);
    PutRegisterField(out, "int10_1015_43", "cx", regs.cx);
    PutRegisterField(out, "int10_1015_43", "dx", regs.dx);
}

// A ROM font load that recalculates the screen (AX = 1111h, 1112h, 1114h into block 0), made
// in mode 03h with display page 1 active as the BIOS data area records it, so that the dump
// shows whether the load recomputes the page size and the page offset.
void FontLoad(uint16_t ax) {
    Video(0x0003);
    PokeByte(kBiosDataSegment, 0x62, 1);
    PokeWord(kBiosDataSegment, 0x4E, PeekWord(kBiosDataSegment, 0x4C));
    Video(ax);
}

void Font8x14() { FontLoad(0x1111); }
void Font8x8() { FontLoad(0x1112); }
void Font8x16() { FontLoad(0x1114); }

// The user characters at 41h, with and without recalculating the screen.

void UserFont(uint16_t ax) {
    Video(0x0003);
    VideoWithBuffer(ax, 0x0A00, 2, 0x0041, userFont, true);
}

void UserFontRecalculated() { UserFont(0x1110); }
void UserFontKept() { UserFont(0x1100); }

// The graphics font functions in mode 13h: the 8x14 ROM font for 14 rows (1122h, BL = 1), and a
// user font of 10 lines for DL rows (1121h, BL = 0).
void GraphicsRomFont() {
    Video(0x0013);
    Video(0x1122, 0x0001);
}

void GraphicsUserFont() {
    Video(0x0013);
    VideoWithBuffer(0x1121, 0x0000, 10, 0x0012, userFont, true);
}

// The scan lines of the text modes (12h BL = 30h, AL = 0, 1, 2 for 200, 350, 400 lines), which
// take effect at the next mode set: that mode set alone, or followed by the 8x8 ROM font load
// (1112h), which gives 43 rows at 350 lines. These cases come last: each leaves its scan lines
// for the mode sets after it, and the last one selects the 400 lines of every case before.
uint16_t scanLinesAnswer;  // AX after 12h BL = 30h (or 31h)

void ScanLines(uint8_t selection, uint8_t mode, uint16_t fontLoad) {
    scanLinesAnswer = Video(MakeWord(0x12, selection), 0x0030).ax;
    Video(mode);
    if (fontLoad != 0) Video(fontLoad);
}

void ScanLinesOut(DumpOutput& out) { PutRegisterField(out, "int10_12_30", "ax", scanLinesAnswer); }

void ScanLines350() { ScanLines(1, 0x03, 0); }
void ScanLines350Font8x8() { ScanLines(1, 0x03, 0x1112); }
void ScanLines350Font8x16() { ScanLines(1, 0x03, 0x1114); }
void ScanLines350Mode07() { ScanLines(1, 0x07, 0); }
void ScanLines350Mode01() { ScanLines(1, 0x01, 0); }
void ScanLines200() { ScanLines(0, 0x03, 0); }
void ScanLines200Font8x14() { ScanLines(0, 0x03, 0x1111); }
void ScanLines200Mode01() { ScanLines(0, 0x01, 0); }
void ScanLines200Mode07() { ScanLines(0, 0x07, 0); }
void ScanLines400() { ScanLines(2, 0x03, 0); }

// Mode sets that leave the palette registers and the DAC as they were (12h BL = 31h, AL = 1),
// then load them again (AL = 0). The answer of the call is reported as for the scan lines.
void PaletteLoading(uint8_t choice) {
    Video(0x0003);
    scanLinesAnswer = Video(MakeWord(0x12, choice), 0x0031).ax;
    Disturb();
    Video(0x0003);
}

void PaletteLoadingOff() { PaletteLoading(1); }
void PaletteLoadingOn() { PaletteLoading(0); }

// The processor's access to video memory turned off and on again (12h BL = 32h, AL = 1, 0) in
// mode 03h; both answers are reported.
uint16_t videoAccessOffAnswer, videoAccessOnAnswer;

void VideoAccess() {
    Video(0x0003);
    videoAccessOffAnswer = Video(0x1201, 0x0032).ax;
    videoAccessOnAnswer = Video(0x1200, 0x0032).ax;
}

void VideoAccessOut(DumpOutput& out) {
    PutRegisterField(out, "int10_12_32_off", "ax", videoAccessOffAnswer);
    PutRegisterField(out, "int10_12_32_on", "ax", videoAccessOnAnswer);
}

struct ProbeCase {
    const char* name;
    void (*run)();
    void (*report)(DumpOutput& out);  // fields of the case beyond the common ones, or nullptr
};

constexpr ProbeCase kCases[] = {
    {"mode13", Mode13, nullptr},
    {"mode07", Mode07, nullptr},
    {"font8x14", Font8x14, nullptr},
    {"font8x8", Font8x8, nullptr},
    {"font8x16", Font8x16, nullptr},
    {"mode00", Mode00, nullptr},
    {"mode01", Mode01, nullptr},
    {"mode02", Mode02, nullptr},
    {"mode03", Mode03, nullptr},
    {"mode12", Mode12, nullptr},
    {"mode03_kept", Mode03Kept, nullptr},
    {"cursor", Cursor, CursorOut},
    {"page", Page, PageOut},
    {"page_beyond_last", PageBeyondTheLast, nullptr},
    {"scroll", Scroll, nullptr},
    {"scroll_beyond_height", ScrollBeyondTheHeight, nullptr},
    {"characters", Characters, CharactersOut},
    {"graphics12", Graphics12, Graphics12Out},
    {"graphics13", Graphics13, Graphics13Out},
    {"palette", Palette, PaletteOut},
    {"dac", Dac, DacOut},
    {"font_user_recalculated", UserFontRecalculated, nullptr},
    {"font_user_kept", UserFontKept, nullptr},
    {"graphics_rom_font", GraphicsRomFont, nullptr},
    {"graphics_user_font", GraphicsUserFont, nullptr},
    {"video_access", VideoAccess, VideoAccessOut},
    {"palette_loading_off", PaletteLoadingOff, ScanLinesOut},
    {"palette_loading_on", PaletteLoadingOn, ScanLinesOut},
    {"scan_lines_350", ScanLines350, ScanLinesOut},
    {"scan_lines_350_font8x8", ScanLines350Font8x8, ScanLinesOut},
    {"scan_lines_350_font8x16", ScanLines350Font8x16, ScanLinesOut},
    {"scan_lines_350_mode07", ScanLines350Mode07, ScanLinesOut},
    {"scan_lines_350_mode01", ScanLines350Mode01, ScanLinesOut},
    {"scan_lines_200", ScanLines200, ScanLinesOut},
    {"scan_lines_200_font8x14", ScanLines200Font8x14, ScanLinesOut},
    {"scan_lines_200_mode01", ScanLines200Mode01, ScanLinesOut},
    {"scan_lines_200_mode07", ScanLines200Mode07, ScanLinesOut},
    {"scan_lines_400", ScanLines400, ScanLinesOut},
};

}  // namespace

void WriteVideoProbe(DumpSink sink) {
    for (const ProbeCase& probe : kCases) {
        probe.run();
        DumpOutput out;
        out.sink = sink;
        out.used = 0;
        PutText(out, "case=");
        PutText(out, probe.name);
        EndLine(out);
        if (probe.report != nullptr) probe.report(out);
        PutQueries(out);
        Flush(out);
        WriteScreenDump(sink);
    }
    Video(0x0003);
}
