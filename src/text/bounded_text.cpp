// SPDX-License-Identifier: MIT
// The out-of-line parts of BoundedText, shared by texts of every capacity.
#include "text/bounded_text.h"

uint8_t CopyZeroTextAtRunTime(uint8_t* chars, uint8_t capacity, const char* zeroText) {
    return CopyZeroText(chars, capacity, zeroText);
}
