// SPDX-License-Identifier: MIT
// Numbers typed as text: decimal, or hexadecimal written "$1F", "0x1F" or "1Fh".
#pragma once

#include <stdint.h>

#include "text/bounded_text.h"

// The signed 16-bit number that text denotes, or -1 for a text that is no such number.
int16_t ParseNumber(const Text& text);
