// SPDX-License-Identifier: MIT
#include "screen_dump.h"

#include <stdint.h>

#include "platform/platform.h"

namespace {

// Reads the video state from the BIOS data area, int 10h and text memory, and writes it as fields
// through one DumpOutput. WriteScreenDump keeps that buffer on its stack and runs the section
// writers one after the other, so their call order is the line order of the dump. The sections
// share nothing but this output.
constexpr uint8_t kMaxCells = 128;  // rows or columns of any text mode the console supports

void DumpBiosData(DumpOutput& out) {
    PutByteField(out, "bios.0049.mode", PeekByte(kBiosDataSegment, 0x49));
    PutWordField(out, "bios.004A.columns", PeekWord(kBiosDataSegment, 0x4A));
    PutWordField(out, "bios.004C.page_size", PeekWord(kBiosDataSegment, 0x4C));
    PutWordField(out, "bios.004E.page_offset", PeekWord(kBiosDataSegment, 0x4E));
    for (uint8_t page = 0; page < 8; ++page) {
        PutNumberedName(out, "bios.0050.cursor_page", page, "");
        // Each page has one word, row in the high byte and column in the low; page 3 is at 50h + 6
        // = 56h.
        PutHexWord(out, PeekWord(kBiosDataSegment, static_cast<uint16_t>(0x50 + 2 * page)));
        EndLine(out);
    }
    PutWordField(out, "bios.0060.cursor_shape", PeekWord(kBiosDataSegment, 0x60));
    PutByteField(out, "bios.0062.active_page", PeekByte(kBiosDataSegment, 0x62));
    PutByteField(out, "bios.0065.mode_control", PeekByte(kBiosDataSegment, 0x65));
    PutByteField(out, "bios.0084.rows_minus_1", PeekByte(kBiosDataSegment, 0x84));
    PutByteField(out, "bios.0085.char_height", PeekByte(kBiosDataSegment, 0x85));
    // Bit 5 of the mode control byte is the blink enable bit: 29h gives 1, 09h gives 0.
    PutByteField(out, "blink", (PeekByte(kBiosDataSegment, 0x65) >> 5) & 1);
}

void DumpCursor(DumpOutput& out) {
    Registers regs{};
    regs.ax = 0x0300;
    // BH takes the page, so the answer is for the active page and not for page 0.
    regs.bx = MakeWord(PeekByte(kBiosDataSegment, 0x62), 0);
    CallVideoBios(regs);
    PutWordField(out, "int10_03.position", regs.dx);
    PutWordField(out, "int10_03.shape", regs.cx);
}

void DumpPalette(DumpOutput& out) {
    uint8_t registers[17];
    // Filled beforehand so that a BIOS that does not answer this call yields FF values instead of
    // leftover stack bytes.
    for (uint8_t& value : registers) value = 0xFF;
    FarAddress address = AddressOf(registers);
    Registers regs{};
    regs.ax = 0x1009;
    regs.es = address.segment;
    regs.dx = address.offset;
    CallVideoBios(regs);
    PutText(out, "palette=");
    for (uint8_t i = 0; i < 16; ++i) {
        if (i > 0) Put(out, ' ');
        PutHexByte(out, registers[i]);
    }
    EndLine(out);
    PutByteField(out, "overscan", registers[16]);
}

// The DAC is read in blocks of 16 entries to keep the buffer small.
void DumpDac(DumpOutput& out) {
    constexpr uint8_t kBlock = 16;
    uint8_t rgb[kBlock * 3];
    // The counter is 16 bits wide because a byte would wrap from 240 to 0 and the loop would never
    // end.
    for (uint16_t first = 0; first < 256; first += kBlock) {
        FarAddress address = AddressOf(rgb);
        Registers regs{};
        regs.ax = 0x1017;
        regs.bx = first;
        regs.cx = kBlock;
        regs.es = address.segment;
        regs.dx = address.offset;
        CallVideoBios(regs);
        for (uint8_t i = 0; i < kBlock; ++i) {
            PutNumberedName(out, "dac.", static_cast<uint8_t>(first + i), "");
            for (uint8_t component = 0; component < 3; ++component) {
                if (component > 0) Put(out, ' ');
                // Entries are red, green, blue triples: DAC entry 18 is i = 2 of the second block,
                // at rgb[6] to rgb[8].
                PutHexByte(out, rgb[3 * i + component]);
            }
            EndLine(out);
        }
    }
}

bool IsTextMode(uint8_t mode) { return mode <= 3 || mode == 7; }

void DumpTextPage(DumpOutput& out) {
    uint8_t mode = PeekByte(kBiosDataSegment, 0x49);
    // In a graphics mode the dump simply has no row fields; the sections before it are still
    // written.
    if (!IsTextMode(mode)) return;
    uint16_t segment = mode == 7 ? kMonoTextSegment : kColourTextSegment;
    uint16_t pageOffset = PeekWord(kBiosDataSegment, 0x4E);
    uint16_t columns = PeekWord(kBiosDataSegment, 0x4A);
    uint16_t rows = static_cast<uint16_t>(PeekByte(kBiosDataSegment, 0x84) + 1);
    if (rows == 1) rows = 25;  // a rows byte of 0, as CGA and MDA BIOSes leave it: 25 rows
    if (columns > kMaxCells) columns = kMaxCells;
    // Besides bounding the output, the limit keeps each row number within the byte that names its
    // field.
    if (rows > kMaxCells) rows = kMaxCells;
    for (uint16_t row = 0; row < rows; ++row) {
        // A cell takes two bytes, so with 80 columns row 2 starts 320 bytes into the page.
        uint16_t rowOffset = static_cast<uint16_t>(pageOffset + row * columns * 2);
        for (uint8_t part = 0; part < 2; ++part) {  // characters, then attributes
            // The part number doubles as the byte offset within a cell, character at 0 and
            // attribute at 1.
            PutNumberedName(out, "row.", static_cast<uint8_t>(row), part == 0 ? ".chars" : ".attrs");
            for (uint16_t column = 0; column < columns; ++column)
                PutHexByte(out, PeekByte(segment, static_cast<uint16_t>(rowOffset + 2 * column + part)));
            EndLine(out);
        }
    }
}

}  // namespace

void WriteScreenDump(DumpSink sink) {
    DumpOutput out;
    out.sink = sink;
    out.used = 0;
    DumpBiosData(out);
    DumpCursor(out);
    DumpPalette(out);
    DumpDac(out);
    DumpTextPage(out);
    Flush(out);
}
