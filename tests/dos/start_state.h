// SPDX-License-Identifier: MIT
// States of the machine that another program can leave behind, set up before a run of
// TEXTPAL: on DOS by STATE.COM, on the emulated PC by emu_scenario, through the same platform
// calls, so that both machines start the run alike.
#pragma once

#include <stdint.h>

// Sets up the state named by the count characters at name (upper case); false for an unknown
// name.
//   PARK   the cursor of page 0 parked on row 25, column 0 (int 10h AH = 02h, DH = 19h), as a
//          program does that hides the cursor below the screen
//   ROWS0  the rows byte 0040:0084 set to 0, as CGA and MDA BIOSes leave it
// Screens that another program (or MODE) leaves set, each selecting its scan lines first
// (int 10h AH = 12h BL = 30h): they stay selected for every mode set after it:
//   MODE3     mode 3, 80x25 of 400 lines: the usual screen, to come back to
//   ROWS43    mode 3 of 350 lines with the 8x8 font: 80x43
//   ROWS50    mode 3 with the 8x8 font: 80x50
//   ROWS28    mode 3 with the 8x14 font: 80x28
//   COLS40    mode 1, 40x25 in colour
//   LINES200  mode 3 of 200 lines: 80x25 with the 8x8 font
//   MONO      mode 7, the monochrome text mode
// States of the screen and the adapter within a mode:
//   PAGE1     display page 1 active, its cursor on row 3
//   NOCURSOR  the cursor hidden (shape 2000h)
//   BLOCKCUR  a block cursor (shape 000Fh)
//   NOBLINK   attribute bit 7 giving bright backgrounds (1003h BL = 0)
//   PALETTE   palette register 1 at 3Fh, DAC entry 3Eh (colour 14) at 0,0,20h, a grey
//             border
// Keys typed ahead:
//   KEYSwwww...  keystrokes waiting in the BIOS keyboard buffer: each wwww four hexadecimal
//             digits, the key word (scan code high, character low), stored after the buffer's
//             tail (0040:001C) in its ring (start and end at 0040:0080 and 0082); false when
//             they do not all fit
bool SetUpStartState(const uint8_t* name, uint8_t count);

// The longest name SetUpStartState takes: KEYS and 15 keys, as many as the buffer holds.
constexpr uint8_t kMaxStartStateName = 4 + 4 * 15;
