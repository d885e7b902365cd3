// SPDX-License-Identifier: MIT
// Reading the emulated PC's screen in tests.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

// Row of the active page as text with trailing blanks removed.
std::string TrimmedRow(uint8_t row);

// Rows first..first+count-1, each with trailing blanks removed.
std::vector<std::string> TrimmedRows(uint8_t first, uint8_t count);
