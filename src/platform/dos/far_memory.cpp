// SPDX-License-Identifier: MIT
// Memory at segment:offset, reached through FS so that DS and ES stay the program's own, with
// 16-bit addressing through BX.
#include "platform/platform.h"

// The address is segment * 16 + offset: 0040h:006Ch is 400h + 6Ch = 46Ch. FS keeps the segment
// afterwards.
uint8_t PeekByte(uint16_t segment, uint16_t offset) {
    uint8_t value;
    asm volatile("movw %[segment], %%fs\n\tmovb %%fs:(%[offset]), %[value]"
                 : [value] "=q"(value)
                 : [segment] "r"(segment), [offset] "b"(offset)
                 : "memory");
    return value;
}

uint16_t PeekWord(uint16_t segment, uint16_t offset) {
    uint16_t value;
    // Being volatile, the read is done anew on each call, which a loop waiting for the tick count
    // to change depends on.
    asm volatile("movw %[segment], %%fs\n\tmovw %%fs:(%[offset]), %[value]"
                 : [value] "=r"(value)
                 : [segment] "r"(segment), [offset] "b"(offset)
                 : "memory");
    return value;
}

void PokeByte(uint16_t segment, uint16_t offset, uint8_t value) {
    // The memory clobber keeps the compiler from holding variables in registers across the store,
    // which may land on them.
    asm volatile("movw %[segment], %%fs\n\tmovb %[value], %%fs:(%[offset])"
                 :
                 : [segment] "r"(segment), [offset] "b"(offset),
                   [value] "q"(value)
                 : "memory");
}

void PokeWord(uint16_t segment, uint16_t offset, uint16_t value) {
    // The low byte goes to offset, the high byte to the one after.
    asm volatile("movw %[segment], %%fs\n\tmovw %[value], %%fs:(%[offset])"
                 :
                 : [segment] "r"(segment), [offset] "b"(offset),
                   [value] "r"(value)
                 : "memory");
}
