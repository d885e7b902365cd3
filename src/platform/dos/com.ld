/* SPDX-License-Identifier: MIT */
/* A flat .COM image: loaded at offset 100h of the program segment, code first, then read-only
   data and data; the uninitialised data follow the image and are zeroed by crt0. The stack
   grows down from the top of the 64 KiB segment. ld links an ELF image, so that it can drop the
   sections nothing uses (--gc-sections); objcopy then copies the loaded bytes out. */
OUTPUT_FORMAT(elf32-i386)
OUTPUT_ARCH(i386)
ENTRY(_start)

STACK_ROOM = DEFINED(STACK_ROOM) ? STACK_ROOM : 0x4000;

SECTIONS
{
    . = 0x100;
    .text : {
        KEEP(*(.text.crt0))
        *(.text.startup .text.startup.*)
        *(.text.unlikely .text.unlikely.*)
        *(.text .text.*)
    }
    .rodata : { *(.rodata .rodata.*) }
    .data : { *(.data .data.*) }
    /* Static constructors would never run: the program must have none. */
    .init_array : { *(.init_array .init_array.* .ctors .ctors.*) }
    /* Code compiled without -fpic needs no global offset or procedure linkage table. */
    .got : { *(.got .got.plt .igot.plt .iplt) }
    .bss (NOLOAD) : {
        __bss_start = .;
        *(.bss .bss.*)
        *(COMMON)
        __bss_end = .;
    }
    /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) *(.rel.*) }
}

ASSERT(SIZEOF(.init_array) == 0, "static constructors are not run in a .COM program")
ASSERT(SIZEOF(.got) == 0, "a .COM program has no global offset table")
ASSERT(__bss_end <= 0x10000 - STACK_ROOM, "program, data and stack do not fit in 64 KiB")
