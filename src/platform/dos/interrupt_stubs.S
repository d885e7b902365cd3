/* SPDX-License-Identifier: MIT */
// Interrupt entry stubs of the process handlers (see process_handlers.cpp). An interrupt can
// arrive with any DS and ES; the compiled code expects DS = ES = the program's segment (CS in a
// .COM program), the direction flag clear and the high half of ESP zero. SS:SP is the program's
// own stack: int 00h is raised by the program's own instructions and int 23h by DOS on the
// stack of the DOS call the program made.

        .code16
        .text

// int 00h: the processor pushed FLAGS, CS and the offset of the failing division. The handler
// ends the process, so nothing is restored.
        .globl DivisionErrorStub
DivisionErrorStub:
        movw    %sp, %bp
        movzwl  (%bp), %eax
        movw    %cs, %bx
        movw    %bx, %ds
        movw    %bx, %es
        cld
        movzwl  %sp, %esp
        sti                             // the handler's state is set up: let the timer run
        pushl   %eax
        calll   DivisionErrorEntry

// int 23h: DOS calls it with the registers of the interrupted DOS call. If the handler
// returns, everything is put back and the IRET tells DOS to carry on with the call.
        .globl CtrlBreakStub
CtrlBreakStub:
        pushal
        pushw   %ds
        pushw   %es
        movw    %cs, %ax
        movw    %ax, %ds
        movw    %ax, %es
        cld
        movzwl  %sp, %esp
        sti                             // the handler's state is set up: let the timer run
        calll   CtrlBreakEntry
        popw    %es
        popw    %ds
        popal
        iret

// int 24h: answer "fail" (AL = 3), so that the DOS call which met the critical error returns
// with an error instead of asking the user.
        .globl CriticalErrorStub
CriticalErrorStub:
        movb    $3, %al
        iret

// Marks the object as needing no executable stack, as ld expects of every object.
        .section .note.GNU-stack, "", @progbits
