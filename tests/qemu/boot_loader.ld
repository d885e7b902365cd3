/* SPDX-License-Identifier: MIT */
/* LOADER.BIN: the boot sector at 0000:7C00 with its signature at the end of its 512 bytes,
   then the rest of the loader, padded to whole sectors; the uninitialised data follow. */
OUTPUT_FORMAT(binary)
OUTPUT_ARCH(i386)
ENTRY(_start)

SECTIONS
{
    . = 0x7C00;
    .boot : {
        *(.text.boot)
        . = 510;  /* an offset within the section */
        *(.boot_signature)
    }
    .text : { *(.text .text.*) }
    .rodata : { *(.rodata .rodata.*) }
    .data : {
        *(.data .data.*)
        . = ALIGN(512);
    }
    __loader_sectors = (. - 0x7C00) / 512;
    .bss (NOLOAD) : { *(.bss .bss.*) }
    __loader_top = .;
    /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame) }
}

ASSERT(SIZEOF(.boot) == 512, "the boot sector code does not fit in 510 bytes")
ASSERT(__loader_top <= 0xA000, "the loader runs into its header buffer at 0000:A000")
