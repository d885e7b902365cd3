// SPDX-License-Identifier: MIT
// The video BIOS (int 10h) and keyboard BIOS (int 16h) for the real-mode program.
#include <stddef.h>

#include "platform/platform.h"

namespace {

// The interrupt sequence below addresses the record by these offsets.
static_assert(offsetof(Registers, ax) == 0 && offsetof(Registers, bx) == 2 &&
              offsetof(Registers, cx) == 4 && offsetof(Registers, dx) == 6 &&
              offsetof(Registers, bp) == 8 && offsetof(Registers, es) == 10 &&
              offsetof(Registers, flags) == 12);

// Loads AX, BX, CX, DX, BP and ES from the record, raises the interrupt and stores the
// registers and flags it returns. Some video BIOSes change the high halves of 32-bit
// registers, so nothing the compiled code needs stays in one across the call: EBP, ES (which
// the compiled code expects equal to DS) and EBX, the record's address, wait on the stack,
// whole, and the high half of ESP is cleared again afterwards. The record's address is read
// back with 16-bit addressing; in a .COM program SS = DS, so SP can address it.
template <uint8_t Vector>
void CallBios(Registers& regs) {
    Registers* record = &regs;
    asm volatile(
        "pushl %%ebp\n\t"
        "pushw %%es\n\t"
        "pushl %%ebx\n\t"
        "movw 10(%%bx), %%es\n\t"
        "movw 8(%%bx), %%bp\n\t"
        "movw 0(%%bx), %%ax\n\t"
        "movw 4(%%bx), %%cx\n\t"
        "movw 6(%%bx), %%dx\n\t"
        "movw 2(%%bx), %%bx\n\t"
        "int %[vector]\n\t"
        "movzwl %%sp, %%esp\n\t"
        "pushfw\n\t"
        "pushw %%bx\n\t"
        "movw %%sp, %%bx\n\t"
        "movw 4(%%bx), %%bx\n\t"
        "popw 2(%%bx)\n\t"
        "popw 12(%%bx)\n\t"
        "movw %%ax, 0(%%bx)\n\t"
        "movw %%cx, 4(%%bx)\n\t"
        "movw %%dx, 6(%%bx)\n\t"
        "movw %%bp, 8(%%bx)\n\t"
        "movw %%es, 10(%%bx)\n\t"
        "popl %%ebx\n\t"
        "popw %%es\n\t"
        "popl %%ebp"
        : "+b"(record)
        : [vector] "i"(Vector)
        : "eax", "ecx", "edx", "esi", "edi", "memory", "cc");
}

}  // namespace

void CallVideoBios(Registers& regs) { CallBios<0x10>(regs); }

void CallKeyboardBios(Registers& regs) { CallBios<0x16>(regs); }
