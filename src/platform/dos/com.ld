/* A flat .COM image: loaded at offset 100h of the program segment, code first, then read-only
   data and data; the uninitialised data follow the image and are zeroed by crt0. The stack
   grows down from the top of the 64 KiB segment. */
OUTPUT_FORMAT(binary)
OUTPUT_ARCH(i386)
ENTRY(_start)

STACK_ROOM = DEFINED(STACK_ROOM) ? STACK_ROOM : 0x4000;

SECTIONS
{
    . = 0x100;
    .text : {
        *(.text.crt0)
        *(.text.startup .text.startup.*)
        *(.text.unlikely .text.unlikely.*)
        *(.text .text.*)
    }
    .rodata : { *(.rodata .rodata.*) }
    .data : { *(.data .data.*) }
    /* Static constructors would never run: the program must have none. */
    .init_array : { *(.init_array .init_array.* .ctors .ctors.*) }
    .bss (NOLOAD) : {
        __bss_start = .;
        *(.bss .bss.*)
        *(COMMON)
        __bss_end = .;
    }
    /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) }
}

ASSERT(SIZEOF(.init_array) == 0, "static constructors are not run in a .COM program")
ASSERT(__bss_end <= 0x10000 - STACK_ROOM, "program, data and stack do not fit in 64 KiB")
