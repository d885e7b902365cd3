// SPDX-License-Identifier: MIT
// The video BIOS probe: puts the adapter through mode sets and ROM font loads and writes a
// screen dump after each, so that a test can compare what DOSBox's video BIOS and the emulated
// PC's leave behind (BIOS data area, cursor, palette, DAC, text page).
//
// Each case starts with a line "case=NAME"; the screen dump fields of that case follow it.
#pragma once

#include "dump_output.h"

void WriteVideoProbe(DumpSink sink);
