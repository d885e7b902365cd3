// SPDX-License-Identifier: MIT
// The video BIOS calls in the emulated PC's log, for tests.
#pragma once

#include <stdint.h>

#include <vector>

#include "platform/platform.h"

// Registers on entry of every int 10h call with that AX, in the order made.
std::vector<Registers> VideoCallsWithAx(uint16_t ax);

// AX of every palette service call (int 10h, AH = 10h), in the order made.
std::vector<uint16_t> PaletteServiceSequence();
