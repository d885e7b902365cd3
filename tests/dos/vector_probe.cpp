// SPDX-License-Identifier: MIT
// PROBE.COM: writes the interrupt vectors that the program takes over (00h, 23h, 24h) and the
// size of the largest free DOS memory block, in paragraphs, as "name=value" lines, so that a
// test can check that runs of TEXTPAL.COM leave both as they found them.
#include <stdint.h>

#include "dump_output.h"
#include "front/program.h"
#include "platform/platform.h"

namespace {

void PutVector(DumpOutput& out, uint8_t number) {
    uint16_t offset;
    uint16_t segment;
    asm volatile("pushw %%es\n\tint $0x21\n\tmovw %%es, %[segment]\n\tpopw %%es"
                 : "=b"(offset), [segment] "=r"(segment)
                 : "a"(MakeWord(0x35, number)));
    PutNumberedName(out, "vector.", number, "");
    PutHexWord(out, segment);
    Put(out, ':');
    PutHexWord(out, offset);
    EndLine(out);
}

// A .COM program owns the largest block when it starts, so the probe first shrinks its own
// block to 64 KiB (function 4Ah) and then asks for more than any block holds (function 48h with
// BX = FFFFh), which fails and reports the largest free block in BX.
uint16_t LargestFreeBlock() {
    uint16_t paragraphs = 0x1000;
    asm volatile("pushw %%es\n\tmovw %[psp], %%es\n\tint $0x21\n\tpopw %%es"
                 : "+b"(paragraphs)
                 : "a"(uint16_t{0x4A00}), [psp] "r"(ProgramSegment())
                 : "cc", "memory");
    uint16_t largest = 0xFFFF;
    asm volatile("int $0x21" : "+b"(largest) : "a"(uint16_t{0x4800}) : "cc", "memory");
    return largest;
}

}  // namespace

extern "C" void ProgramEntry() {
    DumpOutput out;
    out.sink = WriteToStandardOutput;
    out.used = 0;
    PutVector(out, 0x00);
    PutVector(out, 0x23);
    PutVector(out, 0x24);
    PutWordField(out, "largest_free_block", LargestFreeBlock());
    Flush(out);
    EndProcess(0);
}
