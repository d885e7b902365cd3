/* SPDX-License-Identifier: MIT */
// Start-up of TEXTPAL.COM. DOS loads a .COM program at offset 100h of its program segment with
// CS = DS = ES = SS, SP near the top of the segment, and does not clear its memory.

        .code16
        .section .text.crt0, "ax"
        .globl _start
_start:
        // The compiled code uses 32-bit registers: on an older processor the first of its
        // instructions would hang a 286 or do anything at all on an 8086. So the processor is
        // checked first, with 8086 instructions only, from FLAGS bits 12-15 after an attempt to
        // set them all: an 8086 or 80186 always shows all four set, a 286 in real mode none,
        // a 386 or later some (bit 15 stays clear).
        pushfw
        pushfw
        popw    %ax
        orw     $0xF000, %ax
        pushw   %ax
        popfw
        pushfw
        popw    %ax
#ifdef PRETEND_FLAGS_HIGH
        movb    $PRETEND_FLAGS_HIGH, %ah  // test builds: what an older processor shows
#endif
        popfw                           // the flags as they were
        andb    $0xF0, %ah
        jz      .Lolder_than_386        // 286
        js      .Lolder_than_386        // 8086 or 80186
        cld
        // Zero the uninitialised data: the program's module states start as zeros.
        movw    $__bss_start, %di
        movw    $__bss_end, %cx
        subw    %di, %cx
        xorb    %al, %al
        rep stosb
        // The compiled code addresses the stack through ESP.
        movzwl  %sp, %esp
        calll   ProgramEntry
        // ProgramEntry ends the process itself; should it return, end with exit code 0.
        movw    $0x4C00, %ax
        int     $0x21

.Lolder_than_386:
        movb    $0x09, %ah              // write the "$"-terminated text at DS:DX
        movw    $.Lneeds_386, %dx
        int     $0x21
        movw    $0x4C01, %ax            // exit code 1
        int     $0x21

.Lneeds_386:
        .ascii  "TEXTPAL needs a 386 or later.\r\n$"

// Marks the object as needing no executable stack, as ld expects of every object.
        .section .note.GNU-stack, "", @progbits
