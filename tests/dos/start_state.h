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
//   KEYSwwww...  keystrokes waiting in the BIOS keyboard buffer, as if typed ahead: each wwww
//          four hexadecimal digits, the key word (scan code high, character low), stored after
//          the buffer's tail (0040:001C) in its ring (start and end at 0040:0080 and 0082);
//          false when they do not all fit
bool SetUpStartState(const uint8_t* name, uint8_t count);

// The longest name SetUpStartState takes: KEYS and 15 keys, as many as the buffer holds.
constexpr uint8_t kMaxStartStateName = 4 + 4 * 15;
