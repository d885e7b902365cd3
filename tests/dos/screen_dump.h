// SPDX-License-Identifier: MIT
// The screen dump: the state of the screen and of the video adapter as lines of text, one
// "name=value" line per field, values in upper-case hexadecimal, handed to a sink. Written against platform.h only, so that the same code dumps real DOS (DUMP.COM)
// and the emulated PC (emu_scenario), and the two dumps can be compared field by field.
//
// Fields: the BIOS data area's video fields, the cursor position and shape of the active page as
// int 10h function 03h reports them, the 16 palette registers and the overscan register (int 10h
// 1009h), DAC entries 0..255 (1017h), the blink bit, and every row of the active text page as
// characters and attributes.
#pragma once

#include "dump_output.h"

void WriteScreenDump(DumpSink sink);
