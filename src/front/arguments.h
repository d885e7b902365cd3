// SPDX-License-Identifier: MIT
// The command-line arguments, split from the DOS command tail.
#pragma once

#include <stdint.h>

#include "text/bounded_text.h"

int16_t ArgumentCount();
Text ArgumentText(int16_t index);  // 0: the program path; past the last: the empty text
