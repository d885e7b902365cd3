// Start-up of TEXTPAL.COM. DOS loads a .COM program at offset 100h of its program segment with
// CS = DS = ES = SS, SP near the top of the segment, and does not clear its memory.

        .code16
        .section .text.crt0, "ax"
        .globl _start
_start:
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

// Marks the object as needing no executable stack, as ld expects of every object.
        .section .note.GNU-stack, "", @progbits
