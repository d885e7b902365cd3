/* SPDX-License-Identifier: MIT */
// LOADER.BIN: the boot loader of the QEMU tests. It boots from a raw floppy image, loads the
// programs the image holds and runs its list of jobs, one program run each, as a DOS session
// would run them one after the other, then powers the machine off.
//
// It gives the programs the little of DOS they use: a program segment prefix with the command
// tail, an environment with the program's path after it, int 20h, int 21h functions 00h, 02h,
// 06h, 09h, 0Bh, 25h, 30h, 35h, 3Fh, 40h and 4Ch, and default Ctrl-Break (int 23h) and
// critical-error (int 24h) handlers. Ctrl-Break reaches a program as DOS passes it on with
// BREAK off: the BIOS calls int 1Bh for the key, the loader's handler notes it, and the next
// input status check (0Bh) runs int 23h. Console output goes through the video BIOS teletype as DOS
// does; a job can send its standard output (handle 1) to the serial port COM1 instead, as a
// DOS redirection would send it to a file. After every job the loader writes to the serial port
// the attribute controller's mode register, which holds the blink setting ("attribute_mode=XX"),
// and the exit code ("exit=XX"), both in hexadecimal.
//
// The image, in 512-byte sectors: this loader from sector 0 (the boot sector first), then
// kHeaderSectors of header, then the programs. The header:
//   word     number of programs
//   per program: word first sector, word sector count, 32 bytes zero-terminated DOS path
//   per job: byte program, byte output (0 console, 1 serial), byte tail length, the tail
//   byte     FFh after the last job
// The .COM images stay in memory as loaded and are copied afresh for every job.
//
// Memory: this loader at 0000:7C00 with its stack below; the header at 0000:A000, the
// environment at 0C00:0000, the running program at 1000:0000 and the loaded images at
// 2000:0000, 3000:0000 and on.

        .code16

        .set kHeaderSectors, 8
        .set kHeaderAddress, 0xA000
        .set kEnvironmentSegment, 0x0C00
        .set kProgramSegment, 0x1000
        .set kFirstImageSegment, 0x2000
        .set kMaxPrograms, 6
        .set kProgramEntrySize, 36
        .set kPathOffset, 4
        .set kSectorsPerTrack, 18              // a 1.44 MB floppy
        .set kHeads, 2
        .set kSerialData, 0x3F8
        .set kSerialLineStatus, 0x3FD
        .set kDebugExitPort, 0xF4
        .set kAllJobsRun, 0x10                 // QEMU exits with status 2 * value + 1
        .set kDiskError, 0x11
        .set kBadHeader, 0x12

// --- The boot sector: loads the rest of the loader. -----------------------------------------

        .section .text.boot, "ax"
        .globl _start
_start:
        cli
        xorw    %ax, %ax
        movw    %ax, %ds
        movw    %ax, %es
        movw    %ax, %ss
        movw    $0x7C00, %sp
        sti
        ljmp    $0, $boot_with_cs_zero
boot_with_cs_zero:
        cld
        movb    %dl, boot_drive
        movw    $1, %ax
        movw    $__loader_sectors - 1, %cx
        movw    $0x07E0, %di
        call    read_sectors
        jmp     loader_main

// Reads CX sectors from sector AX on into DI:0000 on, one sector a call, with up to three
// tries a sector. AX, CX and DI are used up.
read_sectors:
        jcxz    read_done
read_one_sector:
        pushw   %ax
        pushw   %cx
        xorw    %dx, %dx
        movw    $kSectorsPerTrack, %bx
        divw    %bx                            // AX track, DX sector in track
        movb    %dl, %cl
        incb    %cl
        movb    %al, %dh
        andb    $kHeads - 1, %dh
        shrw    $1, %ax
        movb    %al, %ch
        movb    boot_drive, %dl
        movw    %di, %es
        xorw    %bx, %bx
        movw    $3, %si
read_try:
        movw    $0x0201, %ax
        int     $0x13
        jnc     read_next
        xorb    %ah, %ah                       // reset the drive, then try again
        int     $0x13
        decw    %si
        jnz     read_try
        movb    $kDiskError, %al
        jmp     power_off
read_next:
        popw    %cx
        popw    %ax
        incw    %ax
        addw    $512 / 16, %di
        loop    read_one_sector
read_done:
        ret

// Leaves QEMU through its debug-exit port with AL as the status; should the port be missing,
// the machine stops here.
power_off:
        movw    $kDebugExitPort, %dx
        outb    %al, %dx
        cli
1:      hlt
        jmp     1b

boot_drive:
        .byte   0

        .section .boot_signature, "a"
        .byte   0x55, 0xAA

// --- The rest of the loader. ----------------------------------------------------------------

        .text
loader_main:
        movw    $0x0003, %ax                   // a cleared 80x25 colour screen, as DOS starts
        int     $0x10
        call    serial_init
        call    install_vectors
        movw    $ctrl_break_key, 0x1B * 4      // int 1Bh, for the whole session
        movw    $0, 0x1B * 4 + 2
        movw    $__loader_sectors, %ax
        movw    $kHeaderSectors, %cx
        movw    $kHeaderAddress / 16, %di
        call    read_sectors
        xorw    %ax, %ax
        movw    %ax, %es
        call    load_programs
        // The jobs follow the program table.
        movw    kHeaderAddress, %ax
        movw    $kProgramEntrySize, %dx
        mulw    %dx
        addw    $kHeaderAddress + 2, %ax
        movw    %ax, next_job
run_jobs:
        movw    next_job, %si
        cmpb    $0xFF, (%si)
        je      all_jobs_run
        call    run_job
        // Back here from the end of the program (see end_process).
        call    report_job
        jmp     run_jobs
all_jobs_run:
        movb    $kAllJobsRun, %al
        jmp     power_off

// Loads every program of the program table into its image segment, at offset 100h.
load_programs:
        movw    kHeaderAddress, %cx
        cmpw    $kMaxPrograms, %cx
        ja      bad_header
        movw    $kHeaderAddress + 2, %si
        movw    $kFirstImageSegment + 0x10, %di
load_next_program:
        jcxz    programs_loaded
        pushw   %cx
        pushw   %si
        pushw   %di
        cmpw    $0xFF00 / 512, 2(%si)         // the image must fit below the stack's top
        ja      bad_header
        movw    (%si), %ax
        movw    2(%si), %cx
        call    read_sectors
        popw    %di
        popw    %si
        popw    %cx
        addw    $kProgramEntrySize, %si
        addw    $0x1000, %di
        decw    %cx
        jmp     load_next_program
programs_loaded:
        xorw    %ax, %ax
        movw    %ax, %es
        ret

bad_header:
        movb    $kBadHeader, %al
        jmp     power_off

// Starts the job at SI: copies the program's image into a cleared program segment, builds its
// PSP and environment and jumps to it. The program comes back through end_process.
run_job:
        lodsb                                  // the program
        cmpb    $kMaxPrograms, %al
        jae     bad_header
        xorb    %ah, %ah
        movw    %ax, %bx
        lodsb                                  // the output
        movb    %al, output_to_serial
        movb    $0, ctrl_break_pressed             // no Ctrl-Break from a job before
        movb    (%si), %cl                     // the tail's length
        xorb    %ch, %ch
        addw    %si, %cx
        incw    %cx
        movw    %cx, next_job
        pushw   %si
        // Clear the program's 64 KiB.
        movw    $kProgramSegment, %ax
        movw    %ax, %es
        xorw    %di, %di
        xorw    %ax, %ax
        movw    $0x8000, %cx
        rep stosw
        // Copy the image (its sector count in words).
        movw    %bx, %ax
        movw    $kProgramEntrySize, %dx
        mulw    %dx
        addw    $kHeaderAddress + 2, %ax
        movw    %ax, %bp                       // the program's entry in the table
        movw    2(%bp), %cx
        xchgb   %cl, %ch                       // * 256 words a sector
        movw    %bx, %ax
        addw    $kFirstImageSegment >> 12, %ax
        shlw    $12, %ax
        pushw   %ds
        movw    %ax, %ds
        movw    $0x100, %si
        movw    %si, %di
        rep movsw
        popw    %ds
        call    build_environment
        popw    %si
        call    build_psp
        // Start the program as DOS starts a .COM: all segments at the PSP, a zero word on top of
        // the stack (a RET lands on the int 20h at PSP:0000), IP 100h.
        movw    %sp, loader_sp
        movw    $kProgramSegment, %ax
        cli
        movw    %ax, %ss
        xorw    %sp, %sp
        sti
        pushw   $0
        movw    %ax, %ds
        movw    %ax, %es
        pushw   %ax
        pushw   $0x100
        xorw    %ax, %ax
        xorw    %bx, %bx
        xorw    %cx, %cx
        xorw    %dx, %dx
        xorw    %si, %si
        xorw    %di, %di
        xorw    %bp, %bp
        lret

// The environment: two variables, the empty string, the word 0001h and the path of the
// program whose table entry is at BP.
build_environment:
        movw    $kEnvironmentSegment, %ax
        movw    %ax, %es
        movw    $environment_variables, %si
        xorw    %di, %di
        movw    $environment_variables_end - environment_variables, %cx
        rep movsb
        leaw    kPathOffset(%bp), %si
        movw    $32, %cx
        rep movsb
        ret

// The PSP of the program segment (ES) for the tail at SI (length first): int 20h at 0000h, the
// top of memory, the vectors 22h-24h, the environment, the int 21h call at 0050h and the
// command tail at 0080h, ended by a carriage return.
build_psp:
        movw    $kProgramSegment, %ax
        movw    %ax, %es
        movw    $0x20CD, %es:0x00
        movw    $0xA000, %es:0x02
        pushw   %si
        movw    $0x22 * 4, %si
        movw    $0x0A, %di
        movw    $6, %cx
        rep movsw
        popw    %si
        movw    $kEnvironmentSegment, %es:0x2C
        movw    $0x21CD, %es:0x50
        movb    $0xCB, %es:0x52
        movw    $0x80, %di
        movb    (%si), %cl
        xorb    %ch, %ch
        incw    %cx
        rep movsb
        cmpw    $0x100, %di                    // a full tail has no room left for it
        jae     1f
        movb    $0x0D, %es:(%di)
1:      ret

// Points int 20h-24h at the loader.
install_vectors:
        xorw    %ax, %ax
        movw    %ax, %es
        movw    $0x20 * 4, %di
        movw    $vectors, %si
        movw    $5, %cx
install_next_vector:
        movsw
        stosw                                  // segment 0000h
        loop    install_next_vector
        ret

// Writes what the job left for the serial port: "attribute_mode=XX", the attribute
// controller's mode control register (index 10h) read from the adapter itself, whose bit 3 is
// the blink bit, and "exit=XX", the exit code.
report_job:
        movw    $attribute_mode_text, %si
        call    serial_text
        movw    0x463, %dx                     // the CRT controller's port, 3B4h or 3D4h
        addb    $6, %dl                        // input status 1: resets the address flip-flop
        inb     %dx, %al
        pushw   %dx
        movw    $0x3C0, %dx
        movb    $0x30, %al                     // index 10h with the palette address source set,
        outb    %al, %dx                       // so that the screen stays on
        incw    %dx
        inb     %dx, %al
        popw    %dx
        pushw   %ax
        inb     %dx, %al                       // the flip-flop back to the address
        popw    %ax
        call    serial_hex_line
        movw    $exit_text, %si
        call    serial_text
        movb    exit_code, %al
        // Falls through.

// Writes AL in hexadecimal and a line end to the serial port.
serial_hex_line:
        pushw   %ax
        shrb    $4, %al
        call    serial_hex_digit
        popw    %ax
        call    serial_hex_digit
        movb    $'\r', %al
        call    serial_out
        movb    $'\n', %al
        jmp     serial_out

serial_hex_digit:
        andb    $0x0F, %al
        addb    $'0', %al
        cmpb    $'9', %al
        jbe     serial_out
        addb    $'A' - '9' - 1, %al
        jmp     serial_out

serial_text:
        lodsb
        testb   %al, %al
        jz      1f
        call    serial_out
        jmp     serial_text
1:      ret

// COM1: 115200 bits/s, 8 data bits, no parity, one stop bit, no interrupts, FIFO on.
serial_init:
        movw    $kSerialData + 1, %dx
        xorb    %al, %al
        outb    %al, %dx                       // no interrupts
        movw    $kSerialData + 3, %dx
        movb    $0x80, %al
        outb    %al, %dx                       // divisor latch
        movw    $kSerialData, %dx
        movb    $1, %al
        outb    %al, %dx
        incw    %dx
        xorb    %al, %al
        outb    %al, %dx
        movw    $kSerialData + 3, %dx
        movb    $0x03, %al
        outb    %al, %dx                       // 8N1, divisor latch off
        decw    %dx
        movb    $0xC7, %al
        outb    %al, %dx                       // FIFO on and cleared
        ret

// Sends AL to COM1 once the transmitter can take it. Keeps every register.
serial_out:
        pushw   %dx
        pushw   %ax
        movw    $kSerialLineStatus, %dx
1:      inb     %dx, %al
        testb   $0x20, %al
        jz      1b
        popw    %ax
        movw    $kSerialData, %dx
        outb    %al, %dx
        popw    %dx
        ret

// Writes AL to the console: the BIOS teletype on the active page. Keeps every register.
console_out:
        pushw   %ax
        pushw   %bx
        pushw   %bp                            // some BIOSes lose BP when scrolling
        movb    $0x0E, %ah
        movb    %cs:0x462, %bh
        movb    $0x07, %bl
        int     $0x10
        popw    %bp
        popw    %bx
        popw    %ax
        ret

// --- DOS services. Entered with the program's registers; the loader's data are addressed
// through CS (0000h). ---------------------------------------------------------------------

dos_services:
        sti
        cld
        cmpb    $0x00, %ah
        je      dos_terminate_zero
        cmpb    $0x02, %ah
        je      dos_character_output
        cmpb    $0x06, %ah
        je      dos_direct_console
        cmpb    $0x09, %ah
        je      dos_string_output
        cmpb    $0x0B, %ah
        je      dos_input_status
        cmpb    $0x25, %ah
        je      dos_set_vector
        cmpb    $0x30, %ah
        je      dos_version
        cmpb    $0x35, %ah
        je      dos_get_vector
        cmpb    $0x3F, %ah
        je      dos_read_handle
        cmpb    $0x40, %ah
        je      dos_write_handle
        cmpb    $0x4C, %ah
        je      dos_terminate
        movw    $1, %ax                        // invalid function
        jmp     dos_fail

// Returns to the caller with the carry flag (and the zero flag) as they are here.
dos_return_flags:
        lret    $2
dos_fail:
        stc
        lret    $2

dos_character_output:
        movb    %dl, %al
        call    console_out
        iret

// DL = FFh asks for a key: there is none (ZF set, AL = 0). Any other DL is written.
dos_direct_console:
        cmpb    $0xFF, %dl
        je      1f
        movb    %dl, %al
        call    console_out
        iret
1:      xorb    %al, %al                       // sets ZF
        jmp     dos_return_flags

dos_string_output:
        pushw   %si
        movw    %dx, %si
1:      lodsb
        cmpb    $'$', %al
        je      2f
        call    console_out
        jmp     1b
2:      popw    %si
        iret

// No key is ever waiting. A Ctrl-Break pressed since the last check runs int 23h first, which
// ends the program unless its handler returns.
dos_input_status:
        cmpb    $0, %cs:ctrl_break_pressed
        je      1f
        movb    $0, %cs:ctrl_break_pressed
        int     $0x23
1:      xorb    %al, %al
        iret

// int 1Bh: the BIOS calls it when Ctrl-Break is pressed.
ctrl_break_key:
        movb    $1, %cs:ctrl_break_pressed
        iret

dos_set_vector:
        pushw   %es
        pushw   %di
        pushw   %ax
        xorw    %di, %di
        movw    %di, %es
        movb    %al, %ah
        xorb    %al, %al
        shrw    $6, %ax                        // AL * 4
        movw    %ax, %di
        movw    %dx, %es:(%di)
        movw    %ds, %es:2(%di)
        popw    %ax
        popw    %di
        popw    %es
        iret

dos_get_vector:
        pushw   %ax
        pushw   %di
        movb    %al, %ah
        xorb    %al, %al
        shrw    $6, %ax
        movw    %ax, %di
        xorw    %bx, %bx
        movw    %bx, %es
        lesw    %es:(%di), %bx
        popw    %di
        popw    %ax
        iret

// DOS 5.0: AL major, AH minor; BH OEM, BL:CX serial number.
dos_version:
        movw    $0x0005, %ax
        xorw    %bx, %bx
        xorw    %cx, %cx
        iret

// The console has no input: a read of handles 0-2 ends at once with nothing read.
dos_read_handle:
        cmpw    $2, %bx
        ja      dos_invalid_handle
        xorw    %ax, %ax
        clc
        jmp     dos_return_flags

// Handles 0-2 are the console; handle 1 goes to the serial port for a job that asks so.
dos_write_handle:
        cmpw    $2, %bx
        ja      dos_invalid_handle
        pushw   %si
        pushw   %cx
        movw    %dx, %si
        jcxz    3f
1:      lodsb
        cmpw    $1, %bx
        jne     2f
        cmpb    $0, %cs:output_to_serial
        je      2f
        call    serial_out
        loop    1b
        jmp     3f
2:      call    console_out
        loop    1b
3:      popw    %ax                            // the count, all written
        popw    %si
        clc
        jmp     dos_return_flags

dos_invalid_handle:
        movw    $6, %ax
        jmp     dos_fail

// int 23h: Ctrl-Break ends the program as DOS does.
ctrl_break:
dos_terminate_zero:
int20_terminate:
        xorb    %al, %al
// Ends the program with the exit code AL and goes back to the job loop on the loader's stack,
// with the loader's own Ctrl-Break and critical-error handlers in place again.
dos_terminate:
end_process:
        xorw    %bx, %bx
        movw    %bx, %ds
        movw    %bx, %es
        cli
        movw    %bx, %ss
        movw    loader_sp, %sp
        sti
        cld
        movb    %al, exit_code
        call    install_vectors
        ret                                    // to the job loop, as from run_job

// int 24h: answer "fail", so that the DOS call meets an error instead of asking the user.
critical_error:
        movb    $3, %al
        iret

// int 22h: where a program that ends lands.
        .set terminate_address, end_process

        .section .rodata
vectors:
        .word   int20_terminate, dos_services, terminate_address, ctrl_break, critical_error
environment_variables:
        .ascii  "COMSPEC=C:\\COMMAND.COM\0PATH=C:\\DOS\0\0"
        .word   0x0001
environment_variables_end:
attribute_mode_text:
        .asciz  "attribute_mode="
exit_text:
        .asciz  "exit="

        .bss
loader_sp:
        .word   0
next_job:
        .word   0
exit_code:
        .byte   0
output_to_serial:
        .byte   0
ctrl_break_pressed:
        .byte   0
