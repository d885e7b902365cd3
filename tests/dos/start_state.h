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
bool SetUpStartState(const uint8_t* name, uint8_t count);
